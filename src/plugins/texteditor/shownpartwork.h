#pragma once

#include <QtGlobal>

namespace TextEditor::Internal {

// What drawing the shown parts of long lines has laid out so far: the work
// that must follow the view rather than the line, counted for tests.
struct ShownPartWork
{
    qint64 characters = 0;
    qint64 tabStops = 0;
};

inline ShownPartWork shownPartWork;

} // namespace TextEditor::Internal
