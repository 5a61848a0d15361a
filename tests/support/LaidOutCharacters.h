#pragma once

#include <cstdint>

namespace testsupport {

// Counts the characters handed to the text engine (Pango) to lay out from its making on: what
// drawing or measuring a text costs, whatever the clock says. The count is kept by a stand-in for
// Pango's pango_layout_set_text that a test program using this class links in; it counts and
// passes each call on to Pango's own.
class LaidOutCharacters {
public:
    LaidOutCharacters();
    uint64_t count() const;

private:
    uint64_t m_start;
};

}
