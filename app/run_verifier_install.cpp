// Linked into the backend program only: its server checks uploaded runs
// with the game's own simulation.
#include "app/run_verifier.hpp"

namespace {

const bool installed = [] {
    backend::setDefaultRunVerifier(fd::verifyRunText);
    return true;
}();

}  // namespace
