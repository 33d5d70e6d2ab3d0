/*
 * Declares a settings panel whose summary texts, check box, icon and inner widgets are set through
 * plain setters, several of them also exposed as Qt properties, with one State value for the panel
 * as a whole. The signals checked, linkActivated and expanded report to the outside. The data sits
 * behind the private pointer d, so the header needs only forward declarations for the other
 * classes it names.
 */
#pragma once

#include "utils_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QIcon;
QT_END_NAMESPACE

namespace Utils {

class DetailsWidgetPrivate;
class FadingPanel;

// The collapsible summary-and-details panel of the settings pages.
class ORBELIN_UTILS_EXPORT DetailsWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString summaryText READ summaryText WRITE setSummaryText DESIGNABLE true)
    Q_PROPERTY(QString additionalSummaryText READ additionalSummaryText WRITE setAdditionalSummaryText DESIGNABLE true)
    Q_PROPERTY(bool useCheckBox READ useCheckBox WRITE setUseCheckBox DESIGNABLE true)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked DESIGNABLE true)
    Q_PROPERTY(State state READ state WRITE setState)

public:
    enum State {
        Expanded,
        Collapsed,
        NoSummary,
        OnlySummary
    };
    // Q_ENUM makes the value names known to the meta-object system, so that the state property can
    // be shown and set by name.
    Q_ENUM(State)

    explicit DetailsWidget(QWidget *parent = nullptr);
    ~DetailsWidget() override;

    void setSummaryText(const QString &text);
    QString summaryText() const;

    void setAdditionalSummaryText(const QString &text);
    QString additionalSummaryText() const;

    void setState(State state);
    State state() const;

    void setWidget(QWidget *widget);
    QWidget *widget() const;
    QWidget *takeWidget();

    void setToolWidget(FadingPanel *widget);
    // Returned as a plain QWidget, although the setter takes only a FadingPanel.
    QWidget *toolWidget() const;

    void setSummaryFontBold(bool bold);

    bool useCheckBox() const;
    void setUseCheckBox(bool b);
    void setChecked(bool b);
    bool isChecked() const;

    void setIcon(const QIcon &icon);

signals:
    void checked(bool);
    void linkActivated(const QString &link);
    void expanded(bool);

private slots:
    void setExpanded(bool);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *paintEvent) override;

private:
    DetailsWidgetPrivate *d;
};

} // namespace Utils
