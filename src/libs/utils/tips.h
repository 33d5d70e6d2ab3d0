/*
 * Declares the interface through which a tip is filled, sized, compared and timed without knowing
 * its kind, and its two implementations. The base keeps the help id, while each subclass keeps its
 * own content and decides whether new content may go into the existing window.
 */
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QScreen;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils {
namespace Internal {

// The screen a tip for pos, asked for by w, is shown on.
QScreen *tipScreen(const QPoint &pos, QWidget *w);

// Base of the tool tip windows.
class QTipLabel : public QLabel
{
    Q_OBJECT

protected:
    explicit QTipLabel(QWidget *parent);

public:
    virtual void setContent(const QVariant &content) = 0;
    // An interactive tip stays open through focus changes and through clicks and wheel turns
    // inside it.
    virtual bool isInteractive() const { return false; }
    // Milliseconds until the tip closes by itself.
    virtual int showTime() const = 0;
    virtual void configure(const QPoint &pos, QWidget *w) = 0;
    virtual bool canReplaceContent(int typeId) const = 0;
    // True if showing the given content would change nothing, the help id included.
    virtual bool equals(int typeId, const QVariant &other, const QString &helpId) const = 0;
    virtual void setHelpId(const QString &id);
    virtual QString helpId() const;

private:
    QString m_helpId;
};

class TextTip : public QTipLabel
{
public:
    explicit TextTip(QWidget *parent);

    void setContent(const QVariant &content) override;
    void configure(const QPoint &pos, QWidget *w) override;
    bool canReplaceContent(int typeId) const override;
    int showTime() const override;
    bool equals(int typeId, const QVariant &other, const QString &otherHelpId) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
};

class WidgetTip : public QTipLabel
{
    Q_OBJECT

public:
    explicit WidgetTip(QWidget *parent = nullptr);

    bool pinToolTipWidget(QWidget *parent);

    void setContent(const QVariant &content) override;
    void configure(const QPoint &pos, QWidget *w) override;
    bool canReplaceContent(int typeId) const override;
    int showTime() const override { return 30000; }
    bool equals(int typeId, const QVariant &other, const QString &otherHelpId) const override;
    bool isInteractive() const override { return true; }

private:
    // Belongs to the tip only after configure has put it into the layout, and is null again once
    // pinned.
    QWidget *m_widget = nullptr;
    QVBoxLayout *m_layout;
};

} // namespace Internal
} // namespace Utils
