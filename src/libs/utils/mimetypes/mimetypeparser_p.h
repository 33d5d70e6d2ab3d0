#pragma once

#include "mimeglobpattern_p.h"
#include "mimemagicrulematcher_p.h"
#include "mimetype.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

QT_BEGIN_NAMESPACE
class QXmlStreamAttributes;
class QXmlStreamReader;
QT_END_NAMESPACE

namespace Utils::Internal {

// Reads one definition file and hands every pattern, type, parent, alias and
// magic group on as it completes. The first definition of a name wins.
class ORBELIN_UTILS_EXPORT MimeTypeParserBase
{
    Q_DISABLE_COPY(MimeTypeParserBase)

public:
    enum ParseState {
        ParseBeginning,
        ParseMimeInfo,
        ParseMimeType,
        ParseComment,
        ParseGenericIcon,
        ParseIcon,
        ParseGlobPattern,
        ParseSubClass,
        ParseAlias,
        ParseMagic,
        ParseMagicMatchRule,
        ParseOtherMimeTypeSubTag,
        ParseError
    };

    MimeTypeParserBase() = default;
    virtual ~MimeTypeParserBase() = default;

    // What a read of one part of a file is given and tells besides its
    // definitions.
    struct Part
    {
        // The file's lines before the part's first.
        qint64 lineOffset = 0;
        // Kept here instead of printed.
        QStringList warnings;
        // The names of the types the part starts, known or not.
        QSet<QString> startedTypes;
        // Whether a type after the part would start afresh, with nothing
        // left over from the part: a read of the whole file is then where a
        // read of the next part starts.
        bool endsBetweenTypes = false;
    };

    bool parse(const QByteArray &data, const QString &fileName, QString *errorMessage,
               Part *part = nullptr);

protected:
    virtual bool mimeTypeExists(const QString &name) = 0;
    virtual bool processGlobPattern(const MimeGlobPattern &glob, QString *errorMessage) = 0;
    virtual bool processMimeType(const MimeType &type, QString *errorMessage) = 0;
    virtual void processParent(const QString &child, const QString &parent) = 0;
    virtual void processAlias(const QString &alias, const QString &name) = 0;
    virtual void processMagicMatcher(const MimeMagicRuleMatcher &matcher) = 0;

private:
    struct ParseData;

    static ParseState nextState(ParseState currentState, QStringView startElement);
    bool startElement(ParseData &p, QXmlStreamReader &reader, QString *errorMessage);
    bool endElement(ParseData &p, QStringView name, QString *errorMessage);
    bool processGlob(ParseData &p, const QXmlStreamAttributes &attributes, qint64 line,
                     QString *errorMessage);
    static bool processMatch(ParseData &p, const QXmlStreamAttributes &attributes,
                             QString *errorMessage);
};

// What one definition file declares, read without a store (so on any
// thread): its types in the order of the file, each with what belongs to it.
// A store takes a type's entries only when it holds no type of that name
// yet, as a parse straight into it would.
struct ORBELIN_UTILS_EXPORT MimeDefinitions
{
    struct Definition
    {
        QString name;
        // Invalid when the file broke off inside the definition.
        MimeType type;
        QList<MimeGlobPattern> globs;
        QStringList parents;
        QStringList aliases;
        QList<MimeMagicRuleMatcher> magicMatchers;
    };

    // The shared database is some 2.5 MB.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

    // Files of the program's resources, else regular files of at most
    // maxFileSize bytes.
    static MimeDefinitions read(const QString &fileName);

    std::vector<Definition> definitions;
    bool ok = false;
    QString errorMessage;
};

class ORBELIN_UTILS_EXPORT MimeDefinitionsParser : public MimeTypeParserBase
{
public:
    explicit MimeDefinitionsParser(MimeDefinitions &result) : m_result(result) {}

protected:
    bool mimeTypeExists(const QString &name) override;
    bool processGlobPattern(const MimeGlobPattern &glob, QString *errorMessage) override;
    bool processMimeType(const MimeType &type, QString *errorMessage) override;
    void processParent(const QString &child, const QString &parent) override;
    void processAlias(const QString &alias, const QString &name) override;
    void processMagicMatcher(const MimeMagicRuleMatcher &matcher) override;

private:
    MimeDefinitions::Definition &definition(const QString &name);

    MimeDefinitions &m_result;
    QSet<QString> m_names;
};

} // namespace Utils::Internal
