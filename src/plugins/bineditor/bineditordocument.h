#pragma once

#include <core/idocument.h>

#include <QByteArray>
#include <QFile>
#include <QVector>

namespace BinEditor {

class BinEditorWidget;

namespace Internal {

// Feeds the widget from a file in its blocks, read on demand, so that a file
// is never read whole; saving writes only the changed blocks back. A child
// of the widget.
class BinEditorDocument : public Core::IDocument
{
    Q_OBJECT

public:
    explicit BinEditorDocument(BinEditorWidget *parent);

    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override;
    bool save(QString *errorString, const QString &fileName = QString(),
              bool autoSave = false) override;
    bool setContents(const QByteArray &contents) override;
    bool isFileReadOnly() const override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool shouldAutoSave() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    ReloadBehavior reloadBehavior(ChangeTrigger trigger, ChangeType type) const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;

public slots:
    void provideData(quint64 block);
    void provideNewRange(quint64 offset);

private:
    // errorString null: the message goes into a box.
    OpenResult openFile(QString *errorString, const QString &fileName, quint64 offset);
    void reportBlockReadError(const QString &message);
    void closeBlockFile();
    bool readAhead(quint64 block, int blockSize);

    BinEditorWidget *m_widget;
    // Set while a block read failure is shown or queued; a read that works
    // clears it, so one failing paint does not stack up boxes.
    bool m_blockReadErrorShown = false;
    bool m_reloading = false;
    QFile m_blockFile;
    // Opened from its descriptor, the file does not know its name.
    QString m_blockFilePath;
    // Consecutive requests (a search) are served from one larger read; kept
    // only as long as the file stays open.
    QVector<QByteArray> m_readAhead;
    quint64 m_readAheadBlock = 0;
    quint64 m_lastBlock = 0;
    bool m_hasLastBlock = false;
};

} // namespace Internal
} // namespace BinEditor
