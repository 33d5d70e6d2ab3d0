#pragma once

#include "mimeglobpattern_p.h"
#include "mimemagicrulematcher_p.h"
#include "mimetype.h"

#include <QString>
#include <QStringView>

QT_BEGIN_NAMESPACE
class QIODevice;
class QXmlStreamAttributes;
class QXmlStreamReader;
QT_END_NAMESPACE

namespace Utils::Internal {

class MimeXMLProvider;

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

    bool parse(QIODevice *device, const QString &fileName, QString *errorMessage);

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

// The parser that fills the definitions store.
class ORBELIN_UTILS_EXPORT MimeTypeParser : public MimeTypeParserBase
{
public:
    explicit MimeTypeParser(MimeXMLProvider &provider) : m_provider(provider) {}

protected:
    bool mimeTypeExists(const QString &name) override;
    bool processGlobPattern(const MimeGlobPattern &glob, QString *errorMessage) override;
    bool processMimeType(const MimeType &type, QString *errorMessage) override;
    void processParent(const QString &child, const QString &parent) override;
    void processAlias(const QString &alias, const QString &name) override;
    void processMagicMatcher(const MimeMagicRuleMatcher &matcher) override;

private:
    MimeXMLProvider &m_provider;
};

} // namespace Utils::Internal
