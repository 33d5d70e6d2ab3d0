#pragma once

#include <texteditor/normalindenter.h>

namespace TarnProjectManager {

// A Tarn line takes the indentation of the line above it, as plain text
// does: braces, keywords and continued lines do not move it, and no
// character re-indents as it is typed.
class Indenter : public TextEditor::NormalIndenter
{
public:
    Indenter();
    ~Indenter() override;
};

} // namespace TarnProjectManager
