/*
 * Builds the form that edits a ToolChain: a scroll area around a details panel, in it a form
 * layout that starts with the name row and takes further rows from subclasses. The public methods
 * deal with the name themselves and then call the matching Impl hook, so a subclass handles just
 * its own fields. Whether there are unsaved edits is found by comparing the fields with the tool
 * chain, not by keeping a flag.
 */
#include "toolchainconfigwidget.h"

#include "toolchain.h"

#include <utils/detailswidget.h>
#include <utils/orbassert.h>

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace ProjectExplorer {

ToolChainConfigWidget::ToolChainConfigWidget(ToolChain *tc) :
    m_toolChain(tc)
{
    ORB_HARD_ASSERT(tc);

    auto centralWidget = new Utils::DetailsWidget;
    centralWidget->setState(Utils::DetailsWidget::NoSummary);

    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(centralWidget);

    auto detailsBox = new QWidget;
    m_mainLayout = new QFormLayout(detailsBox);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    centralWidget->setWidget(detailsBox);

    m_nameLineEdit = new QLineEdit;
    m_nameLineEdit->setText(tc->displayName());
    m_mainLayout->addRow(tr("Name:"), m_nameLineEdit);
    // Connected after the initial setText(), so filling in the stored name does not announce a
    // change.
    connect(m_nameLineEdit, &QLineEdit::textChanged, this, &ToolChainConfigWidget::dirty);
}

ToolChain *ToolChainConfigWidget::toolChain() const
{
    return m_toolChain;
}

void ToolChainConfigWidget::apply()
{
    m_toolChain->setDisplayName(m_nameLineEdit->text());
    applyImpl();
}

void ToolChainConfigWidget::discard()
{
    m_nameLineEdit->setText(m_toolChain->displayName());
    discardImpl();
}

bool ToolChainConfigWidget::isDirty() const
{
    return m_nameLineEdit->text() != m_toolChain->displayName() || isDirtyImpl();
}

void ToolChainConfigWidget::makeReadOnly()
{
    m_nameLineEdit->setEnabled(false);
    makeReadOnlyImpl();
}

// The scroll area keeps its widget's size hint from the first call, but the
// form grows when a compiler's ABIs show and the page has to make room.
QSize ToolChainConfigWidget::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

bool ToolChainConfigWidget::event(QEvent *event)
{
    // A layout request means that the content may need another size; updateGeometry() makes the
    // outer layout ask sizeHint() again.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::event(event);
}

void ToolChainConfigWidget::addErrorLabel()
{
    // Calling it again keeps the first label, so there is at most one error row.
    if (m_errorLabel)
        return;
    m_errorLabel = new QLabel;
    // Messages carry compiler paths and output.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setVisible(false);
    m_mainLayout->addRow(m_errorLabel);
}

void ToolChainConfigWidget::setErrorMessage(const QString &message)
{
    // Needs addErrorLabel() first; without the label both message methods return after the assert.
    // An empty message counts as clearing.
    ORB_ASSERT(m_errorLabel, return);
    if (message.isEmpty()) {
        clearErrorMessage();
        return;
    }
    m_errorLabel->setText(message);
    m_errorLabel->setStyleSheet(QLatin1String("background-color: \"red\""));
    m_errorLabel->setVisible(true);
}

void ToolChainConfigWidget::clearErrorMessage()
{
    ORB_ASSERT(m_errorLabel, return);
    m_errorLabel->clear();
    m_errorLabel->setStyleSheet(QString());
    m_errorLabel->setVisible(false);
}

} // namespace ProjectExplorer
