#include "externaltool.h"

#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/xmlentityreferences.h>
#include <utils/xmltextwriter.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Core::Internal {

const char kExternalTool[] = "externaltool";
const char kId[] = "id";
const char kDescription[] = "description";
const char kDisplayName[] = "displayname";
const char kCategory[] = "category";
const char kOrder[] = "order";
const char kExecutable[] = "executable";
const char kPath[] = "path";
const char kArguments[] = "arguments";
const char kInput[] = "input";
const char kWorkingDirectory[] = "workingdirectory";
const char kEnvironment[] = "environment";
const char kXmlLang[] = "xml:lang";
const char kOutput[] = "output";
const char kError[] = "error";
const char kOutputShowInPane[] = "showinpane";
const char kOutputReplaceSelection[] = "replaceselection";
const char kOutputIgnore[] = "ignore";
const char kModifiesDocument[] = "modifiesdocument";
const char kYes[] = "yes";
const char kNo[] = "no";
const char kTrue[] = "true";
const char kFalse[] = "false";

ExternalTool::ExternalTool() = default;

ExternalTool::ExternalTool(const ExternalTool *other)
{
    *this = *other;
}

ExternalTool &ExternalTool::operator=(const ExternalTool &other)
{
    m_id = other.m_id;
    m_description = other.m_description;
    m_displayName = other.m_displayName;
    m_category = other.m_category;
    m_order = other.m_order;
    m_executables = other.m_executables;
    m_arguments = other.m_arguments;
    m_input = other.m_input;
    m_workingDirectory = other.m_workingDirectory;
    m_environment = other.m_environment;
    m_outputHandling = other.m_outputHandling;
    m_errorHandling = other.m_errorHandling;
    m_modifiesDocument = other.m_modifiesDocument;
    m_fileName = other.m_fileName;
    m_presetTool = other.m_presetTool;
    return *this;
}

ExternalTool::~ExternalTool() = default;

// The language names a translated element may carry, best first.
static QStringList preferredLanguages(const QString &locale)
{
    QStringList languages;
    if (locale.isEmpty())
        return languages;
    languages.append(locale);
    QString name = locale;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name = name.left(dot);
        if (!name.isEmpty())
            languages.append(name);
    }
    const int underscore = name.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        name = name.left(underscore);
        if (!name.isEmpty())
            languages.append(name);
    }
    return languages;
}

// text-element ::= <name [xml:lang=...]>text</name>
static void localizedText(const QStringList &languages, QXmlStreamReader *reader,
                          int *currentLocale, QString *currentText)
{
    if (reader->attributes().hasAttribute(QLatin1String(kXmlLang))) {
        const int index = languages.indexOf(
                    reader->attributes().value(QLatin1String(kXmlLang)).toString());
        if (index >= 0 && (*currentLocale < 0 || index < *currentLocale)) {
            *currentText = reader->readElementText();
            *currentLocale = index;
            return;
        }
        reader->skipCurrentElement();
        return;
    }
    if (*currentLocale < 0 && currentText->isEmpty()) {
        *currentText = QCoreApplication::translate("Core::Internal::ExternalTool",
                                                   reader->readElementText().toUtf8().constData(),
                                                   "");
        return;
    }
    reader->skipCurrentElement();
}

static bool parseOutputAttribute(const QString &attribute, QXmlStreamReader *reader,
                                 ExternalTool::OutputHandling *value)
{
    const QStringRef output = reader->attributes().value(attribute);
    if (output == QLatin1String(kOutputShowInPane)) {
        *value = ExternalTool::ShowInPane;
    } else if (output == QLatin1String(kOutputReplaceSelection)) {
        *value = ExternalTool::ReplaceSelection;
    } else if (output == QLatin1String(kOutputIgnore)) {
        *value = ExternalTool::Ignore;
    } else {
        reader->raiseError(QLatin1String("Allowed values for output attribute are "
                                         "'showinpane','replaceselection','ignore'"));
        return false;
    }
    return true;
}

static QList<Utils::EnvironmentItem> decodeEnvironment(const QString &text)
{
    QStringList strings;
    // Hand-written files may hold characters that were never percent-encoded.
    for (const QString &part : text.split(QLatin1Char(';')))
        strings.append(QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8())));
    return Utils::EnvironmentItem::fromStringList(strings);
}

static QString encodeEnvironment(const QList<Utils::EnvironmentItem> &items)
{
    QStringList parts;
    for (const QString &string : Utils::EnvironmentItem::toStringList(items))
        parts.append(QString::fromLatin1(string.toUtf8().toPercentEncoding()));
    return parts.join(QLatin1Char(';'));
}

// Reads one "only one" text element into an empty field.
static void singleText(QXmlStreamReader *reader, QString *field, const char *name)
{
    if (!field->isEmpty()) {
        reader->raiseError(QString::fromLatin1("only one <%1> element allowed")
                           .arg(QLatin1String(name)));
        return;
    }
    *field = reader->readElementText();
}

// executable ::= <executable [output] [error] [modifiesdocument]> executable-child* </executable>
static void parseExecutable(QXmlStreamReader *reader, ExternalTool *tool, QStringList *executables,
                            QString *arguments, QString *input, QString *workingDirectory,
                            QList<Utils::EnvironmentItem> *environment,
                            bool *environmentSeen)
{
    const QXmlStreamAttributes attributes = reader->attributes();
    ExternalTool::OutputHandling handling;
    if (attributes.hasAttribute(QLatin1String(kOutput))) {
        if (!parseOutputAttribute(QLatin1String(kOutput), reader, &handling))
            return;
        tool->setOutputHandling(handling);
    }
    if (attributes.hasAttribute(QLatin1String(kError))) {
        if (!parseOutputAttribute(QLatin1String(kError), reader, &handling))
            return;
        tool->setErrorHandling(handling);
    }
    if (attributes.hasAttribute(QLatin1String(kModifiesDocument))) {
        const QStringRef value = attributes.value(QLatin1String(kModifiesDocument));
        if (value == QLatin1String(kYes) || value == QLatin1String(kTrue)) {
            tool->setModifiesDocument(true);
        } else if (value == QLatin1String(kNo) || value == QLatin1String(kFalse)) {
            tool->setModifiesDocument(false);
        } else {
            reader->raiseError(QLatin1String("Allowed values for modifiesdocument attribute are "
                                             "'yes','true','no','false'"));
            return;
        }
    }
    while (reader->readNextStartElement()) {
        const QStringRef name = reader->name();
        if (name == QLatin1String(kPath)) {
            executables->append(reader->readElementText());
        } else if (name == QLatin1String(kArguments)) {
            singleText(reader, arguments, kArguments);
        } else if (name == QLatin1String(kInput)) {
            singleText(reader, input, kInput);
        } else if (name == QLatin1String(kWorkingDirectory)) {
            singleText(reader, workingDirectory, kWorkingDirectory);
        } else if (name == QLatin1String(kEnvironment)) {
            if (*environmentSeen) {
                reader->raiseError(QLatin1String("only one <environment> element allowed"));
                return;
            }
            *environmentSeen = true;
            *environment = decodeEnvironment(reader->readElementText());
        } else {
            reader->raiseError(QString::fromLatin1("Unknown element <%1> as subelement of <%2>")
                               .arg(reader->qualifiedName().toString(),
                                    QLatin1String(kExecutable)));
        }
        if (reader->hasError())
            return;
    }
}

ExternalTool *ExternalTool::fromXml(const QByteArray &xml, QString *errorMessage,
                                    const QString &locale)
{
    const QStringList languages = preferredLanguages(locale);
    int descriptionLocale = -1;
    int displayNameLocale = -1;
    int categoryLocale = -1;
    bool environmentSeen = false;
    auto tool = new ExternalTool;
    QXmlStreamReader reader(xml);

    if (!reader.readNextStartElement() || reader.name() != QLatin1String(kExternalTool))
        reader.raiseError(QLatin1String("Missing start element <externaltool>"));
    tool->m_id = reader.attributes().value(QLatin1String(kId)).toString();
    if (tool->m_id.isEmpty())
        reader.raiseError(QLatin1String("Missing or empty id attribute for <externaltool>"));
    while (!reader.hasError() && reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String(kDescription)) {
            localizedText(languages, &reader, &descriptionLocale, &tool->m_description);
        } else if (name == QLatin1String(kDisplayName)) {
            localizedText(languages, &reader, &displayNameLocale, &tool->m_displayName);
        } else if (name == QLatin1String(kCategory)) {
            localizedText(languages, &reader, &categoryLocale, &tool->m_category);
        } else if (name == QLatin1String(kOrder)) {
            if (tool->m_order >= 0) {
                reader.raiseError(QLatin1String("only one <order> element allowed"));
                break;
            }
            bool ok;
            tool->m_order = reader.readElementText().toInt(&ok);
            if (!ok || tool->m_order < 0)
                reader.raiseError(QLatin1String("<order> element requires non-negative integer value"));
        } else if (name == QLatin1String(kExecutable)) {
            parseExecutable(&reader, tool, &tool->m_executables, &tool->m_arguments,
                            &tool->m_input, &tool->m_workingDirectory, &tool->m_environment,
                            &environmentSeen);
        } else {
            reader.raiseError(QString::fromLatin1("Unknown element <%1>")
                              .arg(reader.qualifiedName().toString()));
        }
    }
    if (reader.hasError()) {
        if (errorMessage)
            *errorMessage = reader.errorString();
        delete tool;
        return nullptr;
    }
    return tool;
}

ExternalTool *ExternalTool::fromFile(const QString &fileName, QString *errorMessage,
                                     const QString &locale)
{
    const QString absFileName = QFileInfo(fileName).absoluteFilePath();
    Utils::FileReader reader;
    if (!reader.fetch(absFileName, QIODevice::NotOpen, maxFileSize, errorMessage)
        || !Utils::XmlEntityReferences::check(reader.data(), absFileName, errorMessage)) {
        return nullptr;
    }
    ExternalTool *tool = ExternalTool::fromXml(reader.data(), errorMessage, locale);
    if (!tool)
        return nullptr;
    tool->m_fileName = absFileName;
    return tool;
}

static QLatin1String stringForOutputHandling(ExternalTool::OutputHandling handling)
{
    switch (handling) {
    case ExternalTool::Ignore:
        return QLatin1String(kOutputIgnore);
    case ExternalTool::ShowInPane:
        return QLatin1String(kOutputShowInPane);
    case ExternalTool::ReplaceSelection:
        return QLatin1String(kOutputReplaceSelection);
    }
    return QLatin1String("");
}

bool ExternalTool::save(QString *errorMessage) const
{
    if (m_fileName.isEmpty())
        return false;
    Utils::FileSaver saver(m_fileName);
    if (!saver.hasError()) {
        QXmlStreamWriter out(saver.file());
        out.setAutoFormatting(true);
        out.writeStartDocument(QLatin1String("1.0"));
        out.writeComment(QString::fromLatin1("Written on %1 by Vortane %2")
                         .arg(QDateTime::currentDateTime().toString(Qt::TextDate),
                              QLatin1String("3.6.1")));
        out.writeStartElement(QLatin1String(kExternalTool));
        Utils::XmlTextWriter::writeAttribute(out, QLatin1String(kId), m_id);
        Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kDescription), m_description);
        Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kDisplayName), m_displayName);
        Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kCategory), m_category);
        if (m_order != -1)
            out.writeTextElement(QLatin1String(kOrder), QString::number(m_order));

        out.writeStartElement(QLatin1String(kExecutable));
        out.writeAttribute(QLatin1String(kOutput), stringForOutputHandling(m_outputHandling));
        out.writeAttribute(QLatin1String(kError), stringForOutputHandling(m_errorHandling));
        out.writeAttribute(QLatin1String(kModifiesDocument),
                           QLatin1String(m_modifiesDocument ? kYes : kNo));
        for (const QString &executable : m_executables)
            Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kPath), executable);
        if (!m_arguments.isEmpty())
            Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kArguments), m_arguments);
        if (!m_input.isEmpty())
            Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kInput), m_input);
        if (!m_workingDirectory.isEmpty())
            Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kWorkingDirectory),
                                                   m_workingDirectory);
        if (!m_environment.isEmpty())
            Utils::XmlTextWriter::writeTextElement(out, QLatin1String(kEnvironment),
                                                   encodeEnvironment(m_environment));
        out.writeEndElement();

        out.writeEndDocument();
        saver.setResult(&out);
    }
    return saver.finalize(errorMessage);
}

static bool sameEnvironment(const QList<Utils::EnvironmentItem> &a,
                            const QList<Utils::EnvironmentItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).name != b.at(i).name || a.at(i).value != b.at(i).value
                || a.at(i).unset != b.at(i).unset)
            return false;
    }
    return true;
}

bool ExternalTool::operator==(const ExternalTool &other) const
{
    return m_id == other.m_id
        && m_description == other.m_description
        && m_displayName == other.m_displayName
        && m_category == other.m_category
        && m_order == other.m_order
        && m_executables == other.m_executables
        && m_arguments == other.m_arguments
        && m_input == other.m_input
        && m_workingDirectory == other.m_workingDirectory
        && sameEnvironment(m_environment, other.m_environment)
        && m_outputHandling == other.m_outputHandling
        && m_modifiesDocument == other.m_modifiesDocument
        && m_errorHandling == other.m_errorHandling
        && m_fileName == other.m_fileName;
}

} // namespace Core::Internal
