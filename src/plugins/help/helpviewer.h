#pragma once

#include <core/find/findflags.h>

#include <QFont>
#include <QString>
#include <QUrl>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QMenu;
class QMouseEvent;
class QPrinter;
QT_END_NAMESPACE

namespace Help::Internal {

// One help page. Everything above the viewers talks to them through this
// class only; it also decides which URLs leave the help for the desktop.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);
    ~HelpViewer() override;

    virtual QFont viewerFont() const = 0;
    virtual void setViewerFont(const QFont &font) = 0;

    virtual qreal scale() const = 0;
    virtual void setScale(qreal scale) = 0;

    virtual QString title() const = 0;

    virtual QUrl source() const = 0;
    // Back ends call openExternally() first and load nothing when it is true.
    Q_INVOKABLE virtual void setSource(const QUrl &url) = 0;
    virtual void scrollToAnchor(const QString &anchor) = 0;
    virtual void highlightId(const QString &id) { Q_UNUSED(id) }

    virtual void setHtml(const QString &html) = 0;

    virtual QString selectedText() const = 0;
    virtual bool isForwardAvailable() const = 0;
    virtual bool isBackwardAvailable() const = 0;
    virtual void addBackHistoryItems(QMenu *menu) = 0;
    virtual void addForwardHistoryItems(QMenu *menu) = 0;
    virtual void setOpenInNewPageActionVisible(bool visible) = 0;

    virtual bool findText(const QString &text, Core::FindFlags flags, bool incremental,
                          bool fromSearch, bool *wrapped = nullptr) = 0;

    // Schemes the viewers show themselves: "about" and "qthelp".
    static bool isLocalHelpUrl(const QUrl &url);
    static QString mimeTypeForUrl(const QUrl &url);
    static bool canShowPage(const QString &url);
    // True when the URL was dealt with outside the viewer (or refused) and
    // must not be loaded.
    static bool openExternally(const QUrl &url);

    // The mouse's back and forward buttons walk the history.
    bool handleHistoryMouseButtons(QMouseEvent *event);

public slots:
    void home();

    virtual void scaleUp() = 0;
    virtual void scaleDown() = 0;
    virtual void resetScale() = 0;
    virtual void copy() = 0;
    virtual void stop() {}
    virtual void forward() = 0;
    virtual void backward() = 0;
    virtual void print(QPrinter *printer) { Q_UNUSED(printer) }

signals:
    void sourceChanged(const QUrl &url);
    void titleChanged();
    void printRequested();
    void forwardAvailable(bool available);
    void backwardAvailable(bool available);
    void loadFinished();
    // A link the user wants in a page of its own; the page's holder opens it.
    void newPageRequested(const QUrl &url);

protected slots:
    void slotLoadStarted();
    void slotLoadFinished();
};

} // namespace Help::Internal
