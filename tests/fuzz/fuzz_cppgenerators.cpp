// The C++ generators over arbitrary text. The first byte picks one of four
// and the second gives an option byte; the rest is the text:
// - 0: the license template keywords are rewritten; text without '%' stays;
// - 1: a documentation comment at the offset of the next two bytes; the
//   result is empty or opens a new line (the opener is left out);
// - 2: the line of a new include, read from the text's own includes; it
//   lies inside the text or just after it, with at most one blank line on
//   either side;
// - 3: the pointer formatter over the whole file; its edits lie inside the
//   text, do not overlap, and change only white space, '*' and '&'.

#include "fuzzapplication.h"

#include <cplusplus/document.h>
#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppfilesettings.h>
#include <cpptools/cpppointerdeclarationformatter.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/doxygengenerator.h>
#include <cpptools/includeutils.h>

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace CppTools;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const char inputFileName[] = "/fuzz/generators.cpp";

// A refactoring file over a document of its own, without editor or code model.
class TextRefactoringFile : public CppRefactoringFile
{
public:
    explicit TextRefactoringFile(const QString &text)
        : CppRefactoringFile(new QTextDocument(text), QString::fromLatin1(inputFileName))
    {}
};

QString withoutWhiteSpaceAndPointers(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('*') && c != QLatin1Char('&'))
            result.append(c);
    }
    return result;
}

void licenseTemplate(const QString &text)
{
    QString rewritten = text;
    Internal::CppFileSettings::rewriteLicenseKeywords(&rewritten);
    if (!text.contains(QLatin1Char('%')))
        check(rewritten == text);
}

void doxygen(uint8_t options, const QString &text, int offset)
{
    QTextDocument document(text);
    QTextCursor cursor(&document);
    cursor.setPosition(qBound(0, offset, document.characterCount() - 1));

    DoxygenGenerator generator;
    generator.setStyle(DoxygenGenerator::DocumentationStyle(options & 3));
    generator.setGenerateBrief(options & 4);
    generator.setAddLeadingAsterisks(options & 8);
    generator.setStartComment(false);
    const QString comment = generator.generate(cursor);
    check(comment.isEmpty() || comment.startsWith(QLatin1Char('\n')));
}

void includeLine(uint8_t options, const QString &text)
{
    QTextDocument document(text);
    const CPlusPlus::Document::Ptr cppDocument = CPlusPlus::Snapshot().preprocessedDocument(
        text.toUtf8(), QString::fromLatin1(inputFileName));
    using Finder = IncludeUtils::LineForNewIncludeDirective;
    Finder finder(&document, cppDocument,
                  options & 1 ? Finder::SkipMocIncludes : Finder::KeepMocIncludes,
                  Finder::IncludeStyle((options >> 1) % 3));
    static const char *const names[] = { "\"a.h\"", "<vector>", "\"dir/z.h\"", "<QtCore/QString>",
                                         "\"\"", "<>" };
    unsigned before = 7;
    unsigned after = 7;
    const int line = finder(QString::fromLatin1(names[(options >> 3) % 6]), &before, &after);
    check(line >= 1);
    check(line <= document.blockCount() + 1);
    check(before <= 1 && after <= 1);
}

void pointerFormatter(uint8_t options, const QString &text)
{
    const QSharedPointer<TextRefactoringFile> file(new TextRefactoringFile(text));
    const CPlusPlus::Document::Ptr document = file->cppDocument();
    check(document && document->translationUnit());

    CPlusPlus::Overview overview;
    overview.starBinding = options & 15;
    PointerDeclarationFormatter formatter(file, overview,
                                          options & 16
                                              ? PointerDeclarationFormatter::RequireCursorInChange
                                              : PointerDeclarationFormatter::IgnoreCursorPosition);
    Utils::ChangeSet changes = formatter.format(document->translationUnit()->ast());

    const int length = file->document()->characterCount() - 1;
    QList<Utils::ChangeSet::EditOp> operations = changes.operationList();
    std::sort(operations.begin(), operations.end(),
              [](const Utils::ChangeSet::EditOp &a, const Utils::ChangeSet::EditOp &b) {
                  return a.pos1 < b.pos1;
              });
    int previousEnd = 0;
    for (const Utils::ChangeSet::EditOp &operation : operations) {
        check(operation.type == Utils::ChangeSet::EditOp::Replace);
        check(operation.pos1 >= previousEnd);
        check(operation.length1 > 0 && operation.pos1 + operation.length1 <= length);
        previousEnd = operation.pos1 + operation.length1;
    }

    QTextDocument result(text);
    QTextCursor cursor(&result);
    changes.apply(&cursor);
    check(withoutWhiteSpaceAndPointers(result.toPlainText()) == withoutWhiteSpaceAndPointers(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > 1 << 13)
        return 0;
    FuzzSupport::ensureGuiApplication();

    const uint8_t mode = data[0] & 3;
    const uint8_t options = data[1];
    const int offset = data[2] << 8 | data[3];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 4,
                                           int(size - 4));
    switch (mode) {
    case 0:
        licenseTemplate(text);
        break;
    case 1:
        doxygen(options, text, offset);
        break;
    case 2:
        includeLine(options, text);
        break;
    case 3:
        pointerFormatter(options, text);
        break;
    }
    return 0;
}
