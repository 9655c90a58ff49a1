// The opponent table loader on any text: rising world codes with every
// challenge covered and figures in range, or one short message; the quick
// reading of a plain file and the JSON document agree.
#include <cstdint>
#include <string>

#include "content/opponent_tables.hpp"
#include "fuzz/message_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fd::OpponentTables tables, document;
    std::string error, documentError;
    const bool read = fd::parseOpponents(text, "opponents.json", 31, tables, error);
    // The plain file's quick reading answers what the JSON document answers.
    const bool readDocument = fd::parseOpponentsDocument(text, "opponents.json", 31, document, documentError);
    fdfuzz::check(read == readDocument && error == documentError, "both readings give the same answer");
    fdfuzz::check(tables.entries.size() == document.entries.size(), "both readings give the same tables");
    for (size_t i = 0; i < tables.entries.size(); ++i) {
        const fd::OpponentEntry &a = tables.entries[i], &b = document.entries[i];
        fdfuzz::check(a.world == b.world && a.reaction == b.reaction && a.maxspeed == b.maxspeed &&
                          a.acceleration == b.acceleration && a.enemybiketype == b.enemybiketype && a.color == b.color &&
                          a.rims == b.rims && a.chasis == b.chasis && a.nitro == b.nitro,
                      "both readings give the same entries");
    }
    if (!read) {
        fdfuzz::checkMessage(error);
        fdfuzz::check(error.rfind("opponents.json: ", 0) == 0, "the message starts with the file");
        fdfuzz::check(tables.entries.empty(), "a refused file leaves the tables as they were");
        return 0;
    }
    for (int w = 0; w <= 1000; ++w) {
        const fd::OpponentEntry& o = tables.forWorld(w);
        fdfuzz::check(o.world >= 1 && o.world <= 999, "every code races an entry");
        fdfuzz::check(o.enemybiketype >= 1 && o.enemybiketype <= 31, "the opponent's moped exists");
        fdfuzz::check(o.reaction > 0 && o.maxspeed > 0 && o.acceleration > 0, "figures are in range");
    }
    return 0;
}
