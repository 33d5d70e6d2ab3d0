/*
 * Lets the user choose a directory and emits importFrom() with it when the button is clicked; the
 * path chooser's base directory, set by setStartDirectory(), is what the field returns to
 * afterwards.
 */
#include "importwidget.h"

#include <utils/detailswidget.h>
#include <utils/fileutils.h>
#include <utils/pathchooser.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

ImportWidget::ImportWidget(QWidget *parent)
    : QWidget(parent),
      m_pathChooser(new Utils::PathChooser)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto vboxLayout = new QVBoxLayout;
    setLayout(vboxLayout);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    auto detailsWidget = new Utils::DetailsWidget(this);
    detailsWidget->setUseCheckBox(false);
    detailsWidget->setSummaryText(tr("Import Build From..."));
    detailsWidget->setSummaryFontBold(true);
    vboxLayout->addWidget(detailsWidget);

    auto widget = new QWidget;
    auto layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pathChooser);

    m_pathChooser->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    m_pathChooser->setHistoryCompleter(QLatin1String("Import.SourceDir.History"));
    auto importButton = new QPushButton(tr("Import"), widget);
    layout->addWidget(importButton);

    connect(importButton, &QAbstractButton::clicked, this, &ImportWidget::handleImportRequest);

    // Until here the inner widget has no parent; the details widget takes it over.
    detailsWidget->setWidget(widget);
}

void ImportWidget::setStartDirectory(const Utils::FileName &dir)
{
    // Both are needed: the base is the value restored after an import, the file name the one shown
    // now.
    m_pathChooser->setBaseDirectory(dir.toString());
    m_pathChooser->setFileName(dir);
}

void ImportWidget::handleImportRequest()
{
    // A copy, so that a receiver that calls setStartDirectory() does not alter the value being
    // delivered.
    const Utils::FileName dir = m_pathChooser->fileName();
    emit importFrom(dir);

    m_pathChooser->setFileName(Utils::FileName::fromString(m_pathChooser->baseDirectory()));
}

} // namespace Internal
} // namespace ProjectExplorer
