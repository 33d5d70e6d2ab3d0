/*
 * Stacks titled panels in a scrollable column of limited width. The constructor sets up the root
 * widget, its grid and the colours; each addPanel() then takes three grid rows, for the title, the
 * separator line and the panel's widget, with an optional icon at the left. The PanelsWidget owns
 * the entries, and each entry deletes its panel widget.
 */
#include "panelswidget.h"

#include <utils/orbassert.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ProjectExplorer {

namespace {

const int kIconSize = 64;
const int kIconColumnWidth = 68;
const int kContentWidth = 900;

class OnePixelBlackLine : public QWidget
{
public:
    explicit OnePixelBlackLine(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(1);
        setMaximumHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(contentsRect(), Utils::globalThemeColor(Utils::Theme::PanelsWidgetSeparatorLineColor));
    }
};

// The content column with a raised edge at its right in the default style.
class RootWidget : public QWidget
{
public:
    explicit RootWidget(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (Utils::isFlatThemeStyle())
            return;
        QPainter p(this);
        const QColor button = palette().button().color();
        p.setPen(Utils::StyleHelper::mergedColors(button, Qt::white, 30));
        // At a width of 900 the two lines fall at x = 899 and x = 898; width() itself would lie
        // outside the widget.
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.setPen(Utils::StyleHelper::mergedColors(button, Qt::black, 85));
        p.drawLine(width() - 2, 0, width() - 2, height() - 1);
    }
};

} // namespace

PanelEntry::PanelEntry(const QString &displayName, const QIcon &icon, QWidget *widget)
    : m_displayName(displayName), m_icon(icon), m_widget(widget)
{
}

PanelEntry::~PanelEntry()
{
    delete m_widget;
}

PanelsWidget::PanelsWidget(QWidget *parent)
    : QScrollArea(parent), m_root(new RootWidget(this))
{
    m_root->setFocusPolicy(Qt::NoFocus);
    m_root->setMaximumWidth(kContentWidth);
    m_root->setContentsMargins(0, 0, 40, 0);

    const QColor background = Utils::StyleHelper::mergedColors(
        palette().window().color(), Qt::white, 85);
    // The area around the column gets a slightly darker shade than the column itself, so the
    // column's end shows when the viewport is wider.
    QPalette pal;
    pal.setBrush(QPalette::All, QPalette::Window, background.darker(102));
    setPalette(pal);
    pal.setBrush(QPalette::All, QPalette::Window, background);
    m_root->setPalette(pal);

    auto topLayout = new QVBoxLayout(m_root);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);

    m_layout = new QGridLayout;
    m_layout->setColumnMinimumWidth(0, kIconColumnWidth);
    m_layout->setSpacing(0);
    topLayout->addLayout(m_layout);
    // Takes up the spare height, so a few panels stay at the top instead of spreading over the
    // viewport.
    topLayout->addStretch(100);

    setWidget(m_root);
    setFrameStyle(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
}

PanelsWidget::~PanelsWidget()
{
    // Runs before the base class deletes the child widgets; a panel widget leaves its parent as it
    // is deleted and so is not deleted twice.
    qDeleteAll(m_entries);
}

void PanelsWidget::addPanel(PanelEntry *entry)
{
    ORB_ASSERT(entry, return);

    // An empty grid reports one row; the first panel starts at row 0.
    const int row = m_layout->isEmpty() ? 0 : m_layout->rowCount();

    if (!entry->icon().isNull()) {
        auto iconLabel = new QLabel(m_root);
        iconLabel->setPixmap(entry->icon().pixmap(kIconSize, kIconSize));
        iconLabel->setContentsMargins(0, 10, 0, 0);
        // Spans the title, line and widget rows, so that a tall icon does not stretch the title
        // row alone.
        m_layout->addWidget(iconLabel, row, 0, 3, 1, Qt::AlignTop | Qt::AlignHCenter);
    }

    auto nameLabel = new QLabel(m_root);
    nameLabel->setText(entry->displayName());
    QPalette pal = nameLabel->palette();
    // Each colour group has a text colour of its own, so each is faded separately; an alpha of 110
    // out of 255 is about 43% opaque.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
        QColor text = pal.color(group, QPalette::WindowText);
        text.setAlpha(110);
        pal.setBrush(group, QPalette::WindowText, text);
    }
    nameLabel->setPalette(pal);
    nameLabel->setContentsMargins(0, 10, 0, 0);
    QFont f = nameLabel->font();
    f.setWeight(QFont::Bold);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    nameLabel->setFont(f);
    m_layout->addWidget(nameLabel, row, 1, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);

    // A column span of -1 reaches to the grid's right edge.
    m_layout->addWidget(new OnePixelBlackLine(m_root), row + 1, 1, 1, -1, Qt::AlignTop);

    addPanelWidget(entry, row + 2);
}

void PanelsWidget::addPanelWidget(PanelEntry *entry, int row)
{
    QWidget *widget = entry->widget();
    // The widget's cell also covers the icon column, so its left margin of 70 clears that column's
    // 68 pixels.
    widget->setContentsMargins(70, 4, 0, 16);
    widget->setParent(m_root);
    m_layout->addWidget(widget, row, 0, 1, 2);
    m_entries.append(entry);
}

} // namespace ProjectExplorer
