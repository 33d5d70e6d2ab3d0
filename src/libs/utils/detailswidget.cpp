#include "detailswidget.h"

#include "detailsbutton.h"
#include "fadingpanel.h"
#include "theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

namespace Utils {

static const int MARGIN = 8;

class DetailsWidgetPrivate
{
public:
    explicit DetailsWidgetPrivate(QWidget *parent);

    QPixmap cacheBackground(const QSize &size, int headerHeight);
    void updateControls();
    void changeHoverState(bool hovered);

    QWidget *q;
    DetailsButton *m_detailsButton;
    QGridLayout *m_grid;
    QHBoxLayout *m_summaryLayout;
    QLabel *m_summaryLabelIcon;
    QLabel *m_summaryLabel;
    QCheckBox *m_summaryCheckBox;
    QLabel *m_additionalSummaryLabel;
    FadingPanel *m_toolWidget = nullptr;
    QWidget *m_widget = nullptr;

    QPixmap m_collapsedPixmap;
    QPixmap m_expandedPixmap;

    DetailsWidget::State m_state = DetailsWidget::Collapsed;
    bool m_hovered = false;
    bool m_useCheckBox = false;
};

DetailsWidgetPrivate::DetailsWidgetPrivate(QWidget *parent)
    : q(parent)
    , m_detailsButton(new DetailsButton)
    , m_grid(new QGridLayout)
    , m_summaryLayout(new QHBoxLayout)
    , m_summaryLabelIcon(new QLabel(parent))
    , m_summaryLabel(new QLabel(parent))
    , m_summaryCheckBox(new QCheckBox(parent))
    , m_additionalSummaryLabel(new QLabel(parent))
{
    m_summaryLayout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    m_summaryLayout->setSpacing(0);

    m_summaryLabelIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_summaryLabelIcon->setContentsMargins(0, 0, 0, 0);
    m_summaryLabelIcon->setFixedWidth(0);
    m_summaryLayout->addWidget(m_summaryLabelIcon);

    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse
                                            | Qt::TextSelectableByKeyboard);
    m_summaryLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_summaryLabel->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->addWidget(m_summaryLabel);

    m_summaryCheckBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_summaryCheckBox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_summaryCheckBox->setContentsMargins(0, 0, 0, 0);
    m_summaryCheckBox->setVisible(false);
    m_summaryLayout->addWidget(m_summaryCheckBox);

    m_additionalSummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_additionalSummaryLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_additionalSummaryLabel->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    m_additionalSummaryLabel->setWordWrap(true);
    m_additionalSummaryLabel->setVisible(false);

    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_grid->addLayout(m_summaryLayout, 0, 0);
    m_grid->addWidget(m_detailsButton, 0, 2);
    m_grid->addWidget(m_additionalSummaryLabel, 1, 0, 1, 3);
}

QPixmap DetailsWidgetPrivate::cacheBackground(const QSize &size, int headerHeight)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);

    const QRect topRect(0, 0, size.width(), headerHeight);
    const QRect fullRect(0, 0, size.width(), size.height());

    const Theme *theme = globalTheme();
    p.fillRect(fullRect, globalThemeColor(Theme::DetailsWidgetBackgroundColor));

    if (theme && theme->widgetStyle() == Theme::StyleDefault) {
        QLinearGradient lg(topRect.topLeft(), topRect.bottomLeft());
        lg.setStops(theme->gradient(Theme::DetailsWidgetHeaderGradient));
        p.fillRect(topRect, lg);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(0.5, 0.5);
        p.setPen(QColor(0, 0, 0, 40));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(fullRect.adjusted(0, 0, -1, -1), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QColor(255, 255, 255, 140));
        p.drawRoundedRect(fullRect.adjusted(1, 1, -2, -2), 2, 2);
    }
    return pixmap;
}

void DetailsWidgetPrivate::updateControls()
{
    if (m_widget)
        m_widget->setVisible(m_state == DetailsWidget::Expanded
                             || m_state == DetailsWidget::NoSummary);
    m_detailsButton->setChecked(m_state == DetailsWidget::Expanded && m_widget);
    m_detailsButton->setVisible(m_state == DetailsWidget::Expanded
                                || m_state == DetailsWidget::Collapsed);
    const bool showSummary = m_state != DetailsWidget::NoSummary;
    m_summaryLabelIcon->setVisible(showSummary && !m_useCheckBox);
    m_summaryLabel->setVisible(showSummary && !m_useCheckBox);
    m_summaryCheckBox->setVisible(showSummary && m_useCheckBox);
    // Without a summary the empty row's margins would leave a strip above the details.
    const int summaryMargin = showSummary ? MARGIN : 0;
    m_summaryLayout->setContentsMargins(summaryMargin, summaryMargin, summaryMargin,
                                        summaryMargin);

    // Scroll areas holding settings pages must adjust their size at once.
    for (QWidget *w = q; w; w = w->parentWidget()) {
        if (w->layout())
            w->layout()->activate();
        if (auto area = qobject_cast<QScrollArea *>(w)) {
            QEvent e(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area, &e);
        }
    }
}

void DetailsWidgetPrivate::changeHoverState(bool hovered)
{
    if (!m_toolWidget)
        return;
    m_toolWidget->fadeTo(hovered ? 1.0 : 0.0);
    m_hovered = hovered;
}

DetailsWidget::DetailsWidget(QWidget *parent)
    : QWidget(parent)
    , d(new DetailsWidgetPrivate(this))
{
    setLayout(d->m_grid);

    connect(d->m_detailsButton, &QAbstractButton::toggled, this, &DetailsWidget::setExpanded);
    connect(d->m_summaryCheckBox, &QAbstractButton::toggled, this, &DetailsWidget::checked);
    connect(d->m_summaryLabel, &QLabel::linkActivated, this, &DetailsWidget::linkActivated);
    d->updateControls();
}

DetailsWidget::~DetailsWidget()
{
    delete d;
}

bool DetailsWidget::useCheckBox() const
{
    return d->m_useCheckBox;
}

void DetailsWidget::setUseCheckBox(bool b)
{
    d->m_useCheckBox = b;
    d->updateControls();
}

void DetailsWidget::setChecked(bool b)
{
    d->m_summaryCheckBox->setChecked(b);
}

bool DetailsWidget::isChecked() const
{
    return d->m_useCheckBox && d->m_summaryCheckBox->isChecked();
}

void DetailsWidget::setSummaryFontBold(bool b)
{
    QFont f;
    f.setWeight(b ? QFont::Bold : QFont::Normal);
    d->m_summaryCheckBox->setFont(f);
    d->m_summaryLabel->setFont(f);
}

void DetailsWidget::setIcon(const QIcon &icon)
{
    const int iconSize = style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, this);
    d->m_summaryLabelIcon->setFixedWidth(icon.isNull() ? 0 : iconSize);
    d->m_summaryLabelIcon->setPixmap(icon.pixmap(iconSize, iconSize));
    d->m_summaryCheckBox->setIcon(icon);
}

void DetailsWidget::paintEvent(QPaintEvent *paintEvent)
{
    QWidget::paintEvent(paintEvent);

    QPainter p(this);

    QWidget *topLeftWidget = d->m_useCheckBox ? static_cast<QWidget *>(d->m_summaryCheckBox)
                                              : static_cast<QWidget *>(d->m_summaryLabelIcon);
    const QPoint topLeft(topLeftWidget->geometry().left() - MARGIN, contentsRect().top());
    const QRect paintArea(topLeft, contentsRect().bottomRight());

    int headerHeight = d->m_useCheckBox ? d->m_summaryCheckBox->height()
                                        : d->m_summaryLabel->height();
    if (d->m_state == Expanded || d->m_state == Collapsed)
        headerHeight = qMax(headerHeight, d->m_detailsButton->height());

    QPixmap &background = d->m_state == Collapsed ? d->m_collapsedPixmap : d->m_expandedPixmap;
    if (background.isNull() || background.size() != paintArea.size())
        background = d->cacheBackground(paintArea.size(), headerHeight);
    p.drawPixmap(paintArea, background);
}

void DetailsWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    d->changeHoverState(true);
}

void DetailsWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    d->changeHoverState(false);
}

void DetailsWidget::setSummaryText(const QString &text)
{
    if (d->m_useCheckBox)
        d->m_summaryCheckBox->setText(text);
    else
        d->m_summaryLabel->setText(text);
}

QString DetailsWidget::summaryText() const
{
    if (d->m_useCheckBox)
        return d->m_summaryCheckBox->text();
    return d->m_summaryLabel->text();
}

QString DetailsWidget::additionalSummaryText() const
{
    return d->m_additionalSummaryLabel->text();
}

void DetailsWidget::setAdditionalSummaryText(const QString &text)
{
    d->m_additionalSummaryLabel->setText(text);
    d->m_additionalSummaryLabel->setVisible(!text.isEmpty());
}

DetailsWidget::State DetailsWidget::state() const
{
    return d->m_state;
}

void DetailsWidget::setState(State state)
{
    if (state == d->m_state)
        return;
    d->m_state = state;
    d->updateControls();
    emit expanded(d->m_state == Expanded);
}

void DetailsWidget::setExpanded(bool expanded)
{
    setState(expanded ? Expanded : Collapsed);
}

QWidget *DetailsWidget::widget() const
{
    return d->m_widget;
}

QWidget *DetailsWidget::takeWidget()
{
    QWidget *widget = d->m_widget;
    d->m_widget = nullptr;
    if (widget) {
        d->m_grid->removeWidget(widget);
        widget->setParent(nullptr);
    }
    return widget;
}

void DetailsWidget::setWidget(QWidget *widget)
{
    if (d->m_widget == widget)
        return;

    if (d->m_widget) {
        d->m_grid->removeWidget(d->m_widget);
        delete d->m_widget;
    }

    d->m_widget = widget;

    if (d->m_widget) {
        d->m_widget->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
        d->m_grid->addWidget(d->m_widget, 2, 0, 1, 3);
    }
    d->updateControls();
}

void DetailsWidget::setToolWidget(FadingPanel *widget)
{
    if (d->m_toolWidget == widget)
        return;

    d->m_toolWidget = widget;

    if (!d->m_toolWidget)
        return;

    d->m_toolWidget->adjustSize();
    d->m_grid->addWidget(d->m_toolWidget, 0, 1, 1, 1, Qt::AlignRight);

    d->m_toolWidget->fadeTo(d->m_hovered ? 1.0 : 0.0);
}

QWidget *DetailsWidget::toolWidget() const
{
    return d->m_toolWidget;
}

} // namespace Utils
