#include "cppcodeformatter.h"

#include <QTextDocument>

namespace CppTools {

CodeFormatter::CodeFormatter() = default;
CodeFormatter::~CodeFormatter() = default;

const QVector<CodeFormatter::StackEntry> &CodeFormatter::initialStack()
{
    static const QVector<StackEntry> stack{StackEntry(0, 0, topmost_intro)};
    return stack;
}

void CodeFormatter::refreshStatesUpTo(const QTextBlock &) {}
void CodeFormatter::refreshBlockState(const QTextBlock &) {}
void CodeFormatter::indentationFor(const QTextBlock &, int *indent, int *padding) { *indent = 0; *padding = 0; }
void CodeFormatter::indentationAfter(const QTextBlock &, int *indent, int *padding) { *indent = 0; *padding = 0; }
void CodeFormatter::clearBlockStates(QTextDocument *) {}
void CodeFormatter::recalculateStateAfter(const QTextBlock &) {}
void CodeFormatter::dump() const {}
CodeFormatter::StackEntry CodeFormatter::state(int) const { return StackEntry(); }
CPlusPlus::Token CodeFormatter::tokenAtIndex(int) const { return CPlusPlus::Token(); }
QStringRef CodeFormatter::tokenText(const CPlusPlus::Token &) const { return QStringRef(); }
int CodeFormatter::visualColumn(int) const { return 0; }
void CodeFormatter::restoreEndState(const QTextBlock &) {}
void CodeFormatter::storeEndState(const QTextBlock &) {}
int CodeFormatter::lexBlock(const QTextBlock &, bool *) { return 0; }
void CodeFormatter::pushState(int) {}
void CodeFormatter::popState(bool) {}
void CodeFormatter::replaceState(int) {}
bool CodeFormatter::startDeclaration() { return false; }
bool CodeFormatter::startStatement() { return false; }
bool CodeFormatter::startExpression(bool) { return false; }
void CodeFormatter::handlePreprocessorDirective() {}
void CodeFormatter::dispatch(bool *) {}

namespace Internal {
CppCodeFormatterData::~CppCodeFormatterData() = default;
} // namespace Internal

} // namespace CppTools
