/*
 * Builds the about box: a logo beside rich text, with a close button underneath. The constructor
 * sets up the whole dialog once, taking its text from aboutText(), which is static and can be used
 * without a dialog. The event handler claims the plain Escape key before shortcuts can have it.
 */
#include "versiondialog.h"

#include "roridareredada.h"

#include <core/icore.h>
#include <utils/orbassert.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace Core {
namespace Internal {

VersionDialog::VersionDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Vortane"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto layout = new QGridLayout(this);
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto copyRightLabel = new QLabel(aboutText(ICore::additionalAboutInformation()));
    copyRightLabel->setWordWrap(true);
    copyRightLabel->setOpenExternalLinks(true);
    copyRightLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *closeButton = buttonBox->button(QDialogButtonBox::Close);
    ORB_CHECK(closeButton);
    if (closeButton)
        buttonBox->addButton(closeButton, QDialogButtonBox::RejectRole);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ensureStyleResources();
    auto logoLabel = new QLabel;
    logoLabel->setPixmap(QPixmap(QLatin1String(":/core/images/logo/128/vortane.png")));

    layout->addWidget(logoLabel, 0, 0, 1, 1);
    // The text spans rows 0 to 3 and columns 1 to 4 beside the logo; the button row below
    // therefore starts at row 4 and covers all five columns.
    layout->addWidget(copyRightLabel, 0, 1, 4, 4);
    layout->addWidget(buttonBox, 4, 0, 1, 5);
}

QString VersionDialog::aboutText(const QStringList &additionalInformation)
{
    QStringList escaped;
    escaped.reserve(additionalInformation.size());
    // The lines are escaped before being joined, so the breaks remain markup: "a<b" and "c" give
    // "a&lt;b<br/>c". An empty list adds no breaks at all.
    for (const QString &line : additionalInformation)
        escaped.append(line.toHtmlEscaped());
    QString additional = escaped.join(QLatin1String("<br/>"));
    if (!additional.isEmpty())
        additional = QLatin1String("<br/>") + additional + QLatin1String("<br/>");

    return tr("<h3>%1</h3>%2<br/>%3")
        .arg(ICore::versionString(), ICore::buildCompatibilityString(), additional);
}

bool VersionDialog::event(QEvent *event)
{
    // Escape must close the dialog, not trigger a shortcut of the main window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape && !ke->modifiers()) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press, which
            // QDialog answers with reject().
            ke->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

} // namespace Internal
} // namespace Core
