#pragma once

#include "indenter.h"

namespace TextEditor {

// Plain text: a line takes the indentation of the line above it.
class NormalIndenter : public Indenter
{
public:
    NormalIndenter();
    ~NormalIndenter() override;

    void indentBlock(QTextDocument *document, const QTextBlock &block,
                     const QChar &typedChar, const TabSettings &tabSettings) override;
};

} // namespace TextEditor
