/*
 * Adds up the errors and warnings of the build-related issue categories and shows each sum beside
 * an icon. The constructor lays out the two rows once; after that, each tasksChanged signal of the
 * task window leads to updateState(), which recounts from scratch and shows or hides the rows. No
 * running totals are kept between signals.
 */
#include "buildprogress.h"

#include "taskwindow.h"

#include <utils/stylehelper.h>

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPixmap>

namespace ProjectExplorer {
namespace Internal {

namespace {

// Only issues in these categories are counted. Two compile errors and one deployment error show as
// 3, while an issue of another category leaves the display unchanged.
const char *const buildCategories[] = {"Task.Category.Deploy", "Task.Category.Compile",
                                       "Task.Category.Buildsystem"};

// The labels get their parent widget when the row is added to a layout that is already installed
// on a widget, so the constructor calls setLayout() first.
QHBoxLayout *countRow(QLabel *icon, QLabel *label)
{
    auto row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(icon);
    row->addWidget(label);
    return row;
}

} // namespace

BuildProgress::BuildProgress(TaskWindow *taskWindow, Qt::Orientation orientation)
    : m_contentWidget(new QWidget),
      m_errorIcon(new QLabel),
      m_warningIcon(new QLabel),
      m_errorLabel(new QLabel),
      m_warningLabel(new QLabel),
      m_taskWindow(taskWindow)
{
    auto contentLayout = new QHBoxLayout;
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    setLayout(contentLayout);
    contentLayout->addWidget(m_contentWidget);

    QBoxLayout *layout;
    if (orientation == Qt::Horizontal)
        layout = new QHBoxLayout;
    else
        layout = new QVBoxLayout;
    layout->setContentsMargins(8, 2, 0, 2);
    layout->setSpacing(2);
    m_contentWidget->setLayout(layout);
    layout->addLayout(countRow(m_errorIcon, m_errorLabel));
    layout->addLayout(countRow(m_warningIcon, m_warningLabel));

    QFont f = this->font();
    f.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    f.setBold(true);
    for (QLabel *label : {m_errorLabel, m_warningLabel}) {
        label->setFont(f);
        label->setPalette(Utils::StyleHelper::sidebarFontPalette(label->palette()));
    }
    m_errorIcon->setAlignment(Qt::AlignRight);
    m_warningIcon->setAlignment(Qt::AlignRight);
    m_errorIcon->setPixmap(QPixmap(
        Utils::StyleHelper::dpiSpecificImageFile(QLatin1String(":/core/images/error.png"))));
    m_warningIcon->setPixmap(QPixmap(
        Utils::StyleHelper::dpiSpecificImageFile(QLatin1String(":/core/images/warning.png"))));

    // A hidden widget takes no room in its layout, so the whole entry is empty until updateState()
    // finds something to show.
    m_contentWidget->hide();

    connect(m_taskWindow.data(), &TaskWindow::tasksChanged, this, &BuildProgress::updateState);
}

void BuildProgress::updateState()
{
    // The task window is not owned here and may be destroyed first; the QPointer is null then.
    if (!m_taskWindow)
        return;
    int errors = 0;
    int warnings = 0;
    for (const char *category : buildCategories) {
        errors += m_taskWindow->errorTaskCount(category);
        warnings += m_taskWindow->warningTaskCount(category);
    }

    const bool haveErrors = errors > 0;
    m_errorIcon->setEnabled(haveErrors);
    m_errorIcon->setVisible(haveErrors);
    m_errorLabel->setEnabled(haveErrors);
    m_errorLabel->setVisible(haveErrors);
    m_errorLabel->setText(QString::number(errors));

    const bool haveWarnings = warnings > 0;
    m_warningIcon->setEnabled(haveWarnings);
    m_warningIcon->setVisible(haveWarnings);
    m_warningLabel->setEnabled(haveWarnings);
    m_warningLabel->setVisible(haveWarnings);
    m_warningLabel->setText(QString::number(warnings));

    // One kind of issue is enough to show the content; the row of the other kind stays hidden by
    // the calls above.
    m_contentWidget->setVisible(haveErrors || haveWarnings);
}

} // namespace Internal
} // namespace ProjectExplorer
