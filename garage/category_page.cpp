/*
 * Turns an operation name with a number on its end into a change of visible child page, and passes
 * other names on to the ordinary dispatch.
 */
#include "garage/category_page.hpp"

#include <charconv>

#include "engine/object.hpp"

namespace fd {

bool CategoryPage::invoke(std::string_view op) {
    constexpr std::string_view kOpen = "avaasivu";
    if (op.substr(0, kOpen.size()) == kOpen && op.size() > kOpen.size()) {
        int number = 0;
        const char* first = op.data() + kOpen.size();
        const char* last = op.data() + op.size();
        const auto r = std::from_chars(first, last, number);
        // The whole rest must be a number: "avaasivu2x" stops at the x and is refused.
        if (r.ec != std::errc() || r.ptr != last) return false;
        avaasivu(number);
        return true;
    }
    return dispatchOperation(*this, op, {{"sulkesivu", &CategoryPage::sulkesivu}});
}

void CategoryPage::avaasivu(int number) {
    // For kind 0, number 2 hides children 6 to 8 and shows child 8.
    int hideFirst = 0, hideLast = -1, shown = number;
    switch (ispage) {
        case 0: hideFirst = 6, hideLast = 8, shown = number + 6; break;
        case 1: hideLast = 4; break;
        case 2: hideLast = 2; break;
        case 3: hideLast = 1; break;
        case 4: hideLast = 0; break;
        default: return;
    }
    Object& o = object();
    for (int i = hideFirst; i <= hideLast; ++i) {
        Object* page = o.child(static_cast<size_t>(i));
        // A missing page ends the call, leaving pages already hidden and none shown.
        if (!page) return;
        page->setActive(false);
    }
    // A negative index would become a huge one in the size_t cast.
    if (shown < 0) return;
    if (Object* page = o.child(static_cast<size_t>(shown))) page->setActive(true);
}

void CategoryPage::sulkesivu() { object().setActive(false); }

}  // namespace fd
