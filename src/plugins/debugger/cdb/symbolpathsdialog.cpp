#include "symbolpathsdialog.h"

#include <core/icore.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace Debugger::Internal {

SymbolPathsDialog::SymbolPathsDialog(QWidget *parent)
    : QDialog(parent)
    , m_useLocalSymbolCache(new QCheckBox(tr("Use Local Symbol Cache")))
    , m_useSymbolServer(new QCheckBox(tr("Use Microsoft Symbol Server")))
    , m_pathChooser(new Utils::PathChooser)
{
    setObjectName(QLatin1String("Debugger__Internal__SymbolPathsDialog"));
    setWindowTitle(tr("Set up Symbol Paths"));

    auto pixmapLabel = new QLabel;
    pixmapLabel->setObjectName(QLatin1String("pixmapLabel"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    pixmapLabel->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
    auto msgLabel = new QLabel(tr(
        "<html><head/><body><p>The debugger is not configured to use the public Microsoft "
        "Symbol Server.<br/>This is recommended for retrieval of the symbols of the operating "
        "system libraries.</p><p><span style=\" font-style:italic;\">Note:</span> It is "
        "recommended, that if you use the Microsoft Symbol Server, to also use a local "
        "symbol cache.<br/>A fast internet connection is required for this to work "
        "smoothly,<br/>and a delay might occur when connecting for the first time and "
        "caching the symbols.</p><p>What would you like to set up?</p></body></html>"));
    msgLabel->setObjectName(QLatin1String("msgLabel"));
    msgLabel->setWordWrap(true);
    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    horizontalLayout->addWidget(pixmapLabel);
    horizontalLayout->addWidget(msgLabel);

    m_useLocalSymbolCache->setObjectName(QLatin1String("useLocalSymbolCache"));
    m_useSymbolServer->setObjectName(QLatin1String("useSymbolServer"));
    m_pathChooser->setObjectName(QLatin1String("pathChooser"));
    // CDB makes the cache folder when it first stores a symbol.
    m_pathChooser->setExpectedKind(Utils::PathChooser::Directory);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto layout = new QVBoxLayout(this);
    layout->addLayout(horizontalLayout);
    layout->addWidget(m_useLocalSymbolCache);
    layout->addWidget(m_useSymbolServer);
    layout->addWidget(m_pathChooser);
    layout->addWidget(buttonBox);
    // The wrapped message would be cut off at a fixed height with larger fonts.
    const int width = 537;
    resize(width, qMax(249, layout->totalHeightForWidth(width)));
}

bool SymbolPathsDialog::useSymbolCache() const
{
    return m_useLocalSymbolCache->isChecked();
}

void SymbolPathsDialog::setUseSymbolCache(bool useSymbolCache)
{
    m_useLocalSymbolCache->setChecked(useSymbolCache);
}

bool SymbolPathsDialog::useSymbolServer() const
{
    return m_useSymbolServer->isChecked();
}

void SymbolPathsDialog::setUseSymbolServer(bool useSymbolServer)
{
    m_useSymbolServer->setChecked(useSymbolServer);
}

QString SymbolPathsDialog::path() const
{
    return m_pathChooser->path();
}

void SymbolPathsDialog::setPath(const QString &path)
{
    m_pathChooser->setPath(path);
}

bool SymbolPathsDialog::askForSymbolPathSetup(bool *useSymbolCache, bool *useSymbolServer,
                                              QString *path)
{
    SymbolPathsDialog dialog(Core::ICore::dialogParent());
    dialog.setUseSymbolCache(*useSymbolCache);
    dialog.setUseSymbolServer(*useSymbolServer);
    dialog.setPath(*path);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    *useSymbolCache = dialog.useSymbolCache();
    *useSymbolServer = dialog.useSymbolServer();
    *path = dialog.path();
    return accepted;
}

} // namespace Debugger::Internal
