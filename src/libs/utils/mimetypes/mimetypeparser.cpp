#include "mimetypeparser_p.h"

#include "mimetype_p.h"

#include "../filereader.h"
#include "../runsidebyside.h"
#include "../xmlentityreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QStack>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>
#include <optional>

namespace Utils::Internal {

// The working data of one document.
struct MimeTypeParserBase::ParseData
{
    QString fileName;
    ParseState state = ParseBeginning;
    MimeTypePrivate record;
    int priority = 50;
    // The top-level rules of the magic group being read.
    QList<MimeMagicRule> rules;
    // The open match elements; null for one whose rule is skipped. The
    // pointers stay valid while the lists grow, since QList keeps rules of
    // this size on the heap.
    QStack<MimeMagicRule *> openRules;
    bool ignoreCurrentMimeType = false;
    // No element has started since the root's start or the last type's end.
    bool betweenTypes = true;
    const QSet<QString> commentLanguages = MimeTypePrivate::commentLanguages();
    Part *part = nullptr;

    qint64 lineOffset() const { return part ? part->lineOffset : 0; }

    void warn(const QString &message)
    {
        if (part)
            part->warnings.append(message);
        else
            qWarning("%s", qPrintable(message));
    }
};

// Real definitions nest a few levels.
const int maxMatchDepth = 64;

static bool parseNumber(const QString &text, int *number, QString *errorMessage)
{
    bool ok = false;
    *number = text.toInt(&ok);
    if (!ok && errorMessage)
        *errorMessage = QString::fromLatin1("Not a number '%1'.").arg(text);
    return ok;
}

// match := <match type=... value=... offset="start[:end]" mask=...>
// An unsupported type yields true without a rule.
static bool createMagicMatchRule(const QXmlStreamAttributes &attributes, QString *errorMessage,
                                 std::optional<MimeMagicRule> &rule, QString *warning)
{
    const QString type = attributes.value(QLatin1String("type")).toString();
    const MimeMagicRule::Type magicType = MimeMagicRule::type(type.toLatin1());
    if (magicType == MimeMagicRule::Invalid) {
        *warning = QString::fromLatin1("createMagicMatchRule: match type %1 is not supported.")
                       .arg(type);
        return true;
    }
    const QString offset = attributes.value(QLatin1String("offset")).toString();
    const int colon = offset.indexOf(QLatin1Char(':'));
    const QString start = colon < 0 ? offset : offset.left(colon);
    const QString end = colon < 0 ? offset : offset.mid(colon + 1);
    int startPos = 0;
    int endPos = 0;
    if (!parseNumber(start, &startPos, errorMessage) || !parseNumber(end, &endPos, errorMessage))
        return false;

    const QByteArray value = attributes.value(QLatin1String("value")).toUtf8();
    const QByteArray mask = attributes.value(QLatin1String("mask")).toLatin1();
    MimeMagicRule candidate(magicType, value, startPos, endPos, mask, errorMessage);
    if (!candidate.isValid())
        return false;
    rule = candidate;
    return true;
}

MimeTypeParserBase::ParseState MimeTypeParserBase::nextState(ParseState currentState,
                                                             QStringView startElement)
{
    // What may stand inside a type definition; anything else is ignored.
    static const struct { const char *element; ParseState state; } typeChildren[] = {
        {"mime-type", ParseMimeType},
        {"comment", ParseComment},
        {"generic-icon", ParseGenericIcon},
        {"icon", ParseIcon},
        {"glob", ParseGlobPattern},
        {"sub-class-of", ParseSubClass},
        {"alias", ParseAlias},
        {"magic", ParseMagic},
        {"match", ParseMagicMatchRule},
    };
    switch (currentState) {
    case ParseBeginning:
        if (startElement == QLatin1String("mime-info"))
            return ParseMimeInfo;
        return startElement == QLatin1String("mime-type") ? ParseMimeType : ParseError;
    case ParseMimeInfo:
        return startElement == QLatin1String("mime-type") ? ParseMimeType : ParseError;
    case ParseMimeType:
    case ParseComment:
    case ParseGenericIcon:
    case ParseIcon:
    case ParseGlobPattern:
    case ParseSubClass:
    case ParseAlias:
    case ParseOtherMimeTypeSubTag:
    case ParseMagicMatchRule:
        for (const auto &child : typeChildren) {
            if (startElement == QLatin1String(child.element))
                return child.state;
        }
        return ParseOtherMimeTypeSubTag;
    case ParseMagic:
        return startElement == QLatin1String("match") ? ParseMagicMatchRule : ParseError;
    case ParseError:
        break;
    }
    return ParseError;
}

bool MimeTypeParserBase::parse(const QByteArray &data, const QString &fileName,
                               QString *errorMessage, Part *part)
{
    ParseData p;
    p.fileName = fileName;
    p.part = part;
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!p.ignoreCurrentMimeType && !startElement(p, reader, errorMessage))
                return false;
            break;
        case QXmlStreamReader::EndElement:
            if (!endElement(p, reader.name(), errorMessage))
                return false;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (errorMessage) {
            *errorMessage
                = QString::fromLatin1("An error has been encountered at line %1 of %2: %3:")
                      .arg(p.lineOffset() + reader.lineNumber())
                      .arg(fileName, reader.errorString());
        }
        return false;
    }
    // A type after an empty magic group is an error, and whatever stands
    // between two types is carried into the next one.
    if (part) {
        part->endsBetweenTypes = p.betweenTypes && p.state != ParseMagic && p.rules.isEmpty()
                                 && p.openRules.isEmpty();
    }
    return true;
}

// Passes over an element of text only as readElementText() would, without
// making its text.
static void skipElementText(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::EndElement:
            return;
        case QXmlStreamReader::StartElement:
            reader.raiseError(QCoreApplication::translate("QXmlStream", "Expected character data."));
            return;
        default:
            break;
        }
    }
}

bool MimeTypeParserBase::startElement(ParseData &p, QXmlStreamReader &reader, QString *errorMessage)
{
    p.state = nextState(p.state, reader.name());
    p.betweenTypes = p.state == ParseMimeInfo;
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto attribute = [&attributes](const char *name) {
        return attributes.value(QLatin1String(name)).toString();
    };
    switch (p.state) {
    case ParseMimeType: {
        const QString name = attribute("type");
        if (p.part && !name.isEmpty())
            p.part->startedTypes.insert(name);
        if (name.isEmpty())
            reader.raiseError(QString::fromLatin1("Missing '%1'-attribute").arg("type"));
        else if (mimeTypeExists(name))
            p.ignoreCurrentMimeType = true;
        else
            p.record.name = name;
        break;
    }
    case ParseGenericIcon:
        p.record.genericIconName = attribute("name");
        break;
    case ParseIcon:
        p.record.iconName = attribute("name");
        break;
    case ParseGlobPattern:
        return processGlob(p, attributes, p.lineOffset() + reader.lineNumber(), errorMessage);
    case ParseSubClass: {
        const QString parent = attribute("type");
        if (!parent.isEmpty())
            processParent(p.record.name, parent);
        break;
    }
    case ParseComment: {
        QString language = attribute("xml:lang");
        if (language.isEmpty())
            language = QLatin1String("en_US");
        // Most of a shared database is descriptions in other languages,
        // which no lookup of this process asks for.
        if (!p.commentLanguages.contains(language)) {
            skipElementText(reader);
            break;
        }
        p.record.localeComments.insert(language, reader.readElementText());
        break;
    }
    case ParseAlias: {
        const QString alias = attribute("type");
        if (!alias.isEmpty())
            processAlias(alias, p.record.name);
        break;
    }
    case ParseMagic: {
        p.priority = 50;
        const QString priority = attribute("priority");
        if (!priority.isEmpty() && !parseNumber(priority, &p.priority, errorMessage))
            return false;
        p.openRules.clear();
        break;
    }
    case ParseMagicMatchRule:
        // Matching, copying and deleting a rule recurse into its nested rules.
        if (p.openRules.size() >= maxMatchDepth) {
            reader.raiseError(QString::fromLatin1("Match rules nested deeper than %1 levels")
                                  .arg(maxMatchDepth));
            break;
        }
        return processMatch(p, attributes, errorMessage);
    case ParseError:
        reader.raiseError(QString::fromLatin1("Unexpected element <%1>").arg(reader.name()));
        break;
    default:
        break;
    }
    return true;
}

// glob := <glob pattern=... [weight=...] [case-sensitive="true"]/>
bool MimeTypeParserBase::processGlob(ParseData &p, const QXmlStreamAttributes &attributes,
                                     qint64 line, QString *errorMessage)
{
    const QString pattern = attributes.value(QLatin1String("pattern")).toString();
    unsigned weight = unsigned(attributes.value(QLatin1String("weight")).toInt());
    if (weight == 0)
        weight = MimeGlobPattern::DefaultWeight;
    const Qt::CaseSensitivity caseSensitivity
        = attributes.value(QLatin1String("case-sensitive")) == QLatin1String("true")
              ? Qt::CaseSensitive : Qt::CaseInsensitive;

    // Neither can be filed in the index; the rest of the file is still good.
    if (pattern.isEmpty()) {
        p.warn(QString::fromLatin1("%1:%2: glob without pattern ignored.")
                   .arg(p.fileName, QString::number(line)));
        return true;
    }
    if (p.record.name.isEmpty()) {
        p.warn(QString::fromLatin1("%1:%2: glob \"%3\" outside a type definition ignored.")
                   .arg(p.fileName, QString::number(line), pattern));
        return true;
    }
    if (!processGlobPattern(MimeGlobPattern(pattern, p.record.name, weight, caseSensitivity),
                            errorMessage)) {
        return false;
    }
    p.record.addGlobPattern(pattern);
    return true;
}

bool MimeTypeParserBase::processMatch(ParseData &p, const QXmlStreamAttributes &attributes,
                                      QString *errorMessage)
{
    std::optional<MimeMagicRule> rule;
    QString warning;
    const bool created = createMagicMatchRule(attributes, errorMessage, rule, &warning);
    if (!warning.isEmpty())
        p.warn(warning);
    if (!created)
        return false;
    const bool insideSkippedRule = !p.openRules.isEmpty() && !p.openRules.top();
    // A skipped rule takes its nested rules with it; the null entry keeps the
    // stack in step with the end elements.
    if (!rule || insideSkippedRule) {
        p.openRules.push(nullptr);
        return true;
    }
    QList<MimeMagicRule> &list = p.openRules.isEmpty() ? p.rules : p.openRules.top()->m_subMatches;
    list.append(*rule);
    p.openRules.push(&list.last());
    return true;
}

bool MimeTypeParserBase::endElement(ParseData &p, QStringView name, QString *errorMessage)
{
    if (name == QLatin1String("mime-type")) {
        const bool ignored = p.ignoreCurrentMimeType;
        p.ignoreCurrentMimeType = false;
        p.betweenTypes = true;
        if (!ignored && !processMimeType(MimeType(p.record), errorMessage))
            return false;
        p.record.clear();
        return true;
    }
    if (p.ignoreCurrentMimeType)
        return true;
    if (name == QLatin1String("match")) {
        // Empty only in malformed files, where a skipped definition ended early.
        if (!p.openRules.isEmpty())
            p.openRules.pop();
    } else if (name == QLatin1String("magic")) {
        MimeMagicRuleMatcher matcher(p.record.name, unsigned(p.priority));
        matcher.addRules(p.rules);
        processMagicMatcher(matcher);
        p.rules.clear();
    }
    return true;
}

namespace {

// One part of a file read on its own: a document of the file's start up to
// its root's start tag, the part's definitions and the root's end tag.
struct Piece
{
    QByteArray document;
    MimeTypeParserBase::Part part;
    MimeDefinitions result;
};

const int minimumPieceSize = 256 * 1024;
const int maximumPieces = 4;

// The start of the first line from `from` on that starts with a type.
int nextTypeLine(const QByteArray &data, int from)
{
    for (int tag = data.indexOf("<mime-type", from); tag >= 0;
         tag = data.indexOf("<mime-type", tag + 1)) {
        int line = tag;
        while (line > 0 && (data.at(line - 1) == ' ' || data.at(line - 1) == '\t'))
            --line;
        if (line > from && data.at(line - 1) == '\n')
            return line;
    }
    return -1;
}

// Cuts a large file before lines that start a type. A cut inside a comment,
// a CDATA section or an instruction leaves the piece before it unterminated,
// so its parse fails and the file is read whole.
std::vector<Piece> cutIntoPieces(const QByteArray &data)
{
    const int wanted = std::min({maximumPieces, std::max(1, QThread::idealThreadCount()),
                                 data.size() / minimumPieceSize});
    if (wanted < 2)
        return {};
    // The start carries the declarations and the namespace to every piece.
    const int root = data.indexOf("<mime-info");
    const int rootEnd = root < 0 ? -1 : data.indexOf('>', root);
    if (rootEnd < 0)
        return {};
    const QByteArray prologue = data.left(rootEnd + 1);
    const QByteArray rootEndTag = "</mime-info>";

    std::vector<int> starts{0};
    for (int i = 1; i < wanted; ++i) {
        const int cut = nextTypeLine(data, int(std::max({qint64(starts.back()) + 1,
                                                          qint64(rootEnd) + 1,
                                                          qint64(data.size()) * i / wanted})));
        if (cut < 0)
            break;
        starts.push_back(cut);
    }
    if (starts.size() < 2)
        return {};

    const qint64 prologueLines = prologue.count('\n');
    std::vector<Piece> pieces(starts.size());
    qint64 lines = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : data.size();
        Piece &piece = pieces[i];
        if (i == 0) {
            piece.document = data.left(end) + rootEndTag;
        } else {
            piece.document = prologue + data.mid(starts[i], end - starts[i]);
            if (i + 1 < starts.size())
                piece.document += rootEndTag;
            piece.part.lineOffset = lines - prologueLines;
        }
        lines += std::count(data.constBegin() + starts[i], data.constBegin() + end, '\n');
    }
    return pieces;
}

void parsePiece(Piece &piece, const QString &fileName)
{
    MimeDefinitionsParser parser(piece.result);
    piece.result.ok = parser.parse(piece.document, fileName, &piece.result.errorMessage,
                                   &piece.part);
}

// The pieces' definitions as one parse of the file gives them, or false
// where that parse would have gone otherwise: a piece failed, one left
// something over for the next, or one started a type an earlier one
// defined (which one parse passes over with all that is inside).
bool joinPieces(std::vector<Piece> &pieces, MimeDefinitions &result)
{
    QSet<QString> defined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces[i];
        if (!piece.result.ok || (i + 1 < pieces.size() && !piece.part.endsBetweenTypes)
            || piece.part.startedTypes.intersects(defined)) {
            return false;
        }
        for (const MimeDefinitions::Definition &definition : piece.result.definitions) {
            if (definition.type.isValid())
                defined.insert(definition.name);
        }
    }
    for (Piece &piece : pieces) {
        std::move(piece.result.definitions.begin(), piece.result.definitions.end(),
                  std::back_inserter(result.definitions));
        for (const QString &warning : qAsConst(piece.part.warnings))
            qWarning("%s", qPrintable(warning));
    }
    result.ok = true;
    return true;
}

} // namespace

MimeDefinitions MimeDefinitions::read(const QString &fileName)
{
    MimeDefinitions result;
    FileReader reader;
    if (!reader.fetch(fileName, QIODevice::NotOpen, maxFileSize, &result.errorMessage)
        || !XmlEntityReferences::check(reader.data(), fileName, &result.errorMessage)) {
        return result;
    }
    const QByteArray data = reader.data();

    // A shared database is a few megabytes: its pieces are read side by side.
    std::vector<Piece> pieces = cutIntoPieces(data);
    if (!pieces.empty()) {
        runSideBySide(int(pieces.size()), [&](int i) { parsePiece(pieces[i], fileName); });
        if (joinPieces(pieces, result))
            return result;
        result = MimeDefinitions();
    }

    MimeDefinitionsParser parser(result);
    result.ok = parser.parse(data, fileName, &result.errorMessage);
    return result;
}

// The entries of a type come between its start and its end, where the type
// itself is handed on.
MimeDefinitions::Definition &MimeDefinitionsParser::definition(const QString &name)
{
    std::vector<MimeDefinitions::Definition> &all = m_result.definitions;
    if (all.empty() || all.back().type.isValid() || all.back().name != name) {
        all.emplace_back();
        all.back().name = name;
    }
    return all.back();
}

bool MimeDefinitionsParser::mimeTypeExists(const QString &name)
{
    return m_names.contains(name);
}

bool MimeDefinitionsParser::processGlobPattern(const MimeGlobPattern &glob, QString *)
{
    definition(glob.mimeType()).globs.append(glob);
    return true;
}

bool MimeDefinitionsParser::processMimeType(const MimeType &type, QString *)
{
    definition(type.name()).type = type;
    m_names.insert(type.name());
    return true;
}

void MimeDefinitionsParser::processParent(const QString &child, const QString &parent)
{
    definition(child).parents.append(parent);
}

void MimeDefinitionsParser::processAlias(const QString &alias, const QString &name)
{
    definition(name).aliases.append(alias);
}

void MimeDefinitionsParser::processMagicMatcher(const MimeMagicRuleMatcher &matcher)
{
    definition(matcher.mimetype()).magicMatchers.append(matcher);
}

} // namespace Utils::Internal
