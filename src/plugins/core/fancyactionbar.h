#pragma once

#include <QPair>
#include <QToolButton>

QT_BEGIN_NAMESPACE
class QFontMetrics;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// A big button of the action bar. An action asks for the titled look through
// its dynamic properties "titledAction", "heading" and "subtitle".
class FancyToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    explicit FancyToolButton(QAction *action, QWidget *parent = nullptr);

    bool event(QEvent *e) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    float fader() const { return m_fader; }
    void setFader(float value);

    // A subtitle too wide for one line, split in two at a blank run where
    // both halves fit, or elided on line one and continued after an ellipsis.
    static QPair<QString, QString> splitInTwoLines(const QString &text,
                                                   const QFontMetrics &fontMetrics,
                                                   int availableWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void actionChanged();

private:
    void paintTitledContents(QPainter *painter, QRect iconRect);

    float m_fader = 0;
};

// The column of buttons under the mode tabs; buttons are never removed.
class FancyActionBar : public QWidget
{
    Q_OBJECT

public:
    explicit FancyActionBar(QWidget *parent = nullptr);

    void insertAction(int index, QAction *action);
    void addProjectSelector(QAction *action);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_actionsLayout;
};

} // namespace Internal
} // namespace Core
