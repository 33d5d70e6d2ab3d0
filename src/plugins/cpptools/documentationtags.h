#pragma once

#include <QChar>

namespace CppTools {

// Kind 0 is a word that is no tag; 1 to DocumentationTagCount are the tags
// in the order completion offers them.
enum { DocumentationTagCount = 213 };

// The tag kind of a word written after '\' or '@' (without that character);
// exact and case-sensitive. Allocates nothing: the highlighter asks for
// every tag word.
int documentationTagKind(const QChar *characters, int length);

// The text of a kind; kind 0 gives "identifier", a kind outside 0 to
// DocumentationTagCount gives an empty text.
const char *documentationTagText(int kind);

} // namespace CppTools
