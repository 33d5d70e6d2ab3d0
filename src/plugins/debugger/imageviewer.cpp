#include "imageviewer.h"

#include "imagewidget.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace Debugger::Internal {

static QString trImageViewer(const char *text)
{
    return QCoreApplication::translate("ImageViewer", text);
}

ImageViewer::ImageViewer(QWidget *parent)
    : QWidget(parent),
      m_scrollArea(new QScrollArea(this)),
      m_imageWidget(new ImageWidget),
      m_infoLabel(new QLabel)
{
    // The information line holds names and types from the debuggee.
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_scrollArea->setWidget(m_imageWidget);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_infoLabel);
    layout->addWidget(m_scrollArea);

    connect(m_imageWidget, &ImageWidget::clicked, this, &ImageViewer::showPixelInfo);
}

void ImageViewer::setImage(const QImage &image)
{
    m_imageWidget->setFixedSize(image.size() + QSize(2, 2));
    m_imageWidget->setImage(image);
    m_imageWidget->update();
    showPixelInfo(QString());
}

void ImageViewer::setInfo(const QString &text)
{
    m_info = text;
    showPixelInfo(QString());
}

void ImageViewer::showPixelInfo(const QString &message)
{
    m_infoLabel->setText(m_info + QLatin1Char('\n')
                         + (message.isEmpty() ? trImageViewer("<Click to display color>")
                                              : message));
}

QImage ImageViewer::image() const
{
    return m_imageWidget->image();
}

QString ImageViewer::imageFolder()
{
    // Created on first use, 0700; its destructor removes it with the files.
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

static void openImageInEditor(const QImage &image)
{
    // Not the shared temporary folder: other users must not read or replace
    // the file between writing and opening.
    QString fileName = ImageViewer::imageFolder();
    ORB_ASSERT(!fileName.isEmpty(), return);
    if (!fileName.endsWith(QLatin1Char('/')))
        fileName += QLatin1Char('/');
    fileName += QLatin1String("orbelinXXXXXX.png");

    QTemporaryFile file(fileName);
    file.setAutoRemove(false);
    ORB_ASSERT(file.open(), return);
    const bool saved = image.save(&file, "PNG");
    fileName = file.fileName();
    file.close();
    if (!saved) {
        QFile::remove(fileName);
        ORB_ASSERT(saved, return);
    }

    if (Core::IEditor *editor = Core::EditorManager::openEditor(fileName))
        editor->document()->setProperty("OpenedByDebugger", true);
}

void ImageViewer::contextMenuEvent(QContextMenuEvent *event)
{
    const QImage image = m_imageWidget->image();
    const bool hasImage = !image.isNull();

    QMenu menu;
    QAction *copyAction = menu.addAction(trImageViewer("Copy Image"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutVisibleInContextMenu(true);
    QAction *openAction = menu.addAction(trImageViewer("Open Image Viewer"));
    copyAction->setEnabled(hasImage);
    openAction->setEnabled(hasImage);

    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == copyAction)
        QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
    else if (chosen == openAction)
        openImageInEditor(image);
}

} // namespace Debugger::Internal
