// The C++ preprocessor over a file whose includes are served from pieces of
// the input, and a translation unit over what it writes: every token must
// lie inside the text, and every position must be computable. Then the fast
// preprocessor over the main file against a snapshot of documents made from
// the pieces, its output read and checked the same way.
//
// The first byte picks the options (1: keep comments, 2: no function-like
// expansion, 4: no line markers, 8: no expansion markers, 16: a generated
// main file); the rest is cut at zero bytes into the main file and the files
// it may include. An include names its piece by the number in its name, any
// other name by a hash.
//
// A generated main file is a chain of macros that grows as the input says,
// for the expansion budget: the three bytes after the first give the count n
// (two bytes, below 8192) and the shape, and what would be the main file is
// a unit of text. M0 to Mn are defined (as many as fit in 128 KiB), each of
// 1 to 4 references to the one before (shape & 3) and the unit (before them
// with 128); with 4 they take an argument and pass it on, pasted to itself
// with 8, stringized with 16; with 32 they are variadic. Mn is used on a
// line of text, or with 64 in an #if, then a declaration follows.

#include <cplusplus/client.h>
#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/fastpreprocessor.h>
#include <cplusplus/environment.h>
#include <cplusplus/literals.h>
#include <cplusplus/macro.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <QByteArrayList>
#include <QHash>

#include <cstdint>
#include <cstdlib>

using namespace CPlusPlus;

namespace {

class PieceClient : public Client
{
public:
    explicit PieceClient(const QByteArrayList &pieces) : m_pieces(pieces) {}

    void setPreprocessor(Preprocessor *preprocessor) { m_preprocessor = preprocessor; }

    void macroRecorded(const Macro &) override {}
    void definitionCheckPassed(unsigned, unsigned, unsigned, const Macro &) override {}
    void definitionCheckFailed(unsigned, unsigned, const ByteSpan &) override {}
    void macroReferenced(unsigned, unsigned, unsigned, const Macro &) override {}
    void expansionStarted(unsigned, unsigned, unsigned, const Macro &,
                          const QVector<MacroArgumentRange> &) override
    {}
    void expansionFinished(unsigned, const Macro &) override {}
    void includeGuardFound(const QByteArray &) override {}
    void skippedBlockStarted(unsigned) override {}
    void skippedBlockEnded(unsigned) override {}

    void sourceNeeded(unsigned, const QString &fileName, IncludeType, const QStringList &) override
    {
        // A file that includes itself twice would otherwise double the work
        // at every level of nesting.
        if (m_pieces.size() < 2 || ++m_runs > 64)
            return;
        bool isNumber = false;
        const uint number = fileName.section(QLatin1Char('.'), 0, 0).toUInt(&isNumber);
        const int index = 1 + int((isNumber ? number : qHash(fileName)) % uint(m_pieces.size() - 1));
        m_preprocessor->run(fileName, m_pieces.at(index));
    }

private:
    QByteArrayList m_pieces;
    Preprocessor *m_preprocessor = nullptr;
    int m_runs = 0;
};

QByteArray generatedChain(const uint8_t *parameters, QByteArray unit)
{
    const int count = ((parameters[0] << 8) | parameters[1]) % 8192;
    const uint8_t shape = parameters[2];
    unit.replace('\n', ' ').replace('\r', ' ');
    const int references = 1 + (shape & 3);
    const bool variadic = shape & 32;
    const bool functionLike = variadic || (shape & 4);
    const QByteArray parameter = variadic ? "__VA_ARGS__" : "x";
    QByteArray argument = parameter;
    if (shape & 8)
        argument += "##" + parameter;
    if (shape & 16)
        argument.prepend('#');
    const QByteArray parameterList = functionLike ? (variadic ? "(...)" : "(x)") : "";
    const QByteArray call = functionLike ? '(' + argument + ')' : QByteArray();

    QByteArray text = "#define M0" + parameterList + ' ' + unit;
    if (functionLike)
        text += ' ' + parameter;
    text += '\n';
    // Past 128 KiB of definitions the budget is no longer the floor, and
    // one input would take too long.
    int last = 0;
    for (int i = 1; i <= count && text.size() < 128 * 1024; last = i++) {
        text += "#define M" + QByteArray::number(i) + parameterList;
        if (shape & 128)
            text += ' ' + unit;
        const QByteArray previous = " M" + QByteArray::number(i - 1) + call;
        text += previous.repeated(references);
        if (!(shape & 128))
            text += ' ' + unit;
        text += '\n';
    }
    QByteArray use = 'M' + QByteArray::number(last);
    if (functionLike)
        use += '(' + unit + ')';
    text += shape & 64 ? "#if " + use + "\n#endif\n" : use + '\n';
    return text + "int after;\n";
}

void checkOutput(const QByteArray &output)
{
    Control control;
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setSource(output.constData(), std::size_t(output.size()));
    unit.tokenize();
    // UTF-16 offsets count as the lexer counts (a stray lead byte of a long
    // sequence takes two units), so they are checked against the end token.
    const unsigned textSize = unsigned(output.size());
    const unsigned utf16Size = unit.tokenCount() ? unit.tokenAt(unit.tokenCount() - 1).utf16End() : 0;
    unsigned previousStart = 0;
    for (unsigned i = 1; i < unit.tokenCount(); ++i) {
        const Token &token = unit.tokenAt(i);
        if (token.byteEnd() > textSize || token.utf16End() > utf16Size
            || token.byteStart < previousStart) {
            std::abort();
        }
        previousStart = token.byteStart;
        int line = -1;
        int column = -1;
        const StringLiteral *file = nullptr;
        unit.getTokenStartPosition(i, &line, &column, &file);
        unit.getTokenEndPosition(i, &line, &column, &file);
        if (line < 0 || column < 0 || !file)
            std::abort();
    }
    if (unit.tokenCount() && unit.tokenKind(unit.tokenCount() - 1) != T_EOF_SYMBOL)
        std::abort();
}

// Piece i is "i.h" and the last one also "<configuration>"; each document
// holds what the fast preprocessor recorded of its own text.
Snapshot snapshotOf(const QByteArrayList &pieces)
{
    Snapshot snapshot;
    for (int i = 1; i < pieces.size(); ++i) {
        const Document::Ptr doc = Document::create(QString::number(i) + QStringLiteral(".h"));
        doc->setUtf8Source(FastPreprocessor(snapshot).run(doc, pieces.at(i)));
        doc->setRevision(unsigned(i));
        snapshot.insert(doc);
    }
    if (pieces.size() > 1) {
        const Document::Ptr configuration = Document::create(QStringLiteral("<configuration>"));
        FastPreprocessor(Snapshot()).run(configuration, pieces.last());
        snapshot.insert(configuration);
    }
    const Document::Ptr previous = Document::create(QStringLiteral("main.cpp"));
    FastPreprocessor(Snapshot()).run(previous, pieces.at(0));
    snapshot.insert(previous);
    return snapshot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned options = data[0];
    const size_t skipped = options & 16 ? 4 : 1;
    if (size < skipped)
        return 0;
    QByteArrayList pieces = QByteArray(reinterpret_cast<const char *>(data) + skipped,
                                       int(size - skipped)).split('\0');
    if (options & 16)
        pieces[0] = generatedChain(data + 1, pieces.at(0));

    Environment environment;
    PieceClient client(pieces);
    Preprocessor engine(&client, &environment);
    client.setPreprocessor(&engine);
    engine.setCommentsKept(options & 1);
    engine.setFunctionLikeExpansion(!(options & 2));
    const QByteArray output = engine.run(QStringLiteral("main.cpp"), pieces.at(0),
                                         options & 4, !(options & 8));

    checkOutput(output);

    const Document::Ptr doc = snapshotOf(pieces).preprocessedDocument(pieces.at(0),
                                                                      QStringLiteral("main.cpp"));
    checkOutput(doc->utf8Source());
    for (const Document::MacroUse &use : doc->macroUses()) {
        if (use.bytesEnd() < use.bytesBegin() || use.utf16End() < use.utf16Begin())
            std::abort();
        if (use.utf16Begin() < use.utf16End() && doc->macroUseAt(use.utf16Begin()) == nullptr)
            std::abort();
    }
    return 0;
}
