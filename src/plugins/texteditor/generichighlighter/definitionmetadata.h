#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QFileInfo;
class QIODevice;
QT_END_NAMESPACE

namespace TextEditor {
namespace Internal {

// What a definition file declares about itself, or one entry of the list of
// downloadable definitions (then with a url and without an id).
class DefinitionMetaData
{
public:
    // Null, with *errorMessage telling why, when the file cannot be read or
    // refers to its entities too often; all fields empty when it holds no
    // "language" element.
    static QSharedPointer<DefinitionMetaData> read(const QFileInfo &fileInfo,
                                                   QString *errorMessage = nullptr);
    // Every "Definition" element of a downloadable-definitions list, in
    // document order; a read error ends the list. A list that refers to its
    // entities too often gives none, with *errorMessage set (a warning
    // without it).
    static QList<QSharedPointer<DefinitionMetaData>> readDownloadList(
        QIODevice *device, QString *errorMessage = nullptr);

    // Whether a pattern matches the whole file name, case-sensitively.
    bool matchesFileName(const QString &fileName) const;

    int priority = 0;
    QString id;        // the absolute path of the installed file
    QString name;
    QString version;
    QString fileName;
    QStringList patterns;
    QStringList mimeTypes;
    QUrl url;
};

using DefinitionMetaDataPtr = QSharedPointer<DefinitionMetaData>;

} // namespace Internal
} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::Internal::DefinitionMetaDataPtr)
