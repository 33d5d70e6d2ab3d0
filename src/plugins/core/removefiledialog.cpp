/*
 * Builds and runs the dialog that confirms a file's removal and offers to delete it from disk. The
 * form class creates the child widgets and keeps pointers to those the dialog needs later. The
 * dialog's constructor has to run setupUi() before it touches these pointers, which start as null.
 * The dialog only collects the answer and removes nothing itself.
 */
#include "removefiledialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// Holds plain pointers and deletes nothing: the widgets are children of the dialog, which destroys
// them.
class RemoveFileDialogForm
{
public:
    QLabel *fileNameLabel = nullptr;
    QCheckBox *deleteFileCheckBox = nullptr;
    QCheckBox *removeVCCheckBox = nullptr;

    void setupUi(QDialog *dialog);
};

void RemoveFileDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String("Core__RemoveFileDialog"));
    dialog->resize(514, 159);
    dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The form is no QObject, so its texts are translated in the context of RemoveFileDialog.
    dialog->setWindowTitle(RemoveFileDialog::tr("Remove File"));

    auto layout = new QVBoxLayout(dialog);
    layout->setObjectName(QLatin1String("verticalLayout"));

    auto fileToDeleteLabel = new QLabel(RemoveFileDialog::tr("File to remove:"), dialog);
    fileToDeleteLabel->setObjectName(QLatin1String("fileToDeleteLabel"));
    fileToDeleteLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(fileToDeleteLabel);

    fileNameLabel = new QLabel(QLatin1String("placeholder"), dialog);
    fileNameLabel->setObjectName(QLatin1String("fileNameLabel"));
    fileNameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = fileNameLabel->font();
    font.setFamily(QLatin1String("Courier New"));
    fileNameLabel->setFont(font);
    fileNameLabel->setWordWrap(true);
    layout->addWidget(fileNameLabel);

    // The layout takes ownership of the spacer.
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

    deleteFileCheckBox = new QCheckBox(RemoveFileDialog::tr("&Delete file permanently"), dialog);
    deleteFileCheckBox->setObjectName(QLatin1String("deleteFileCheckBox"));
    layout->addWidget(deleteFileCheckBox);

    removeVCCheckBox = new QCheckBox(RemoveFileDialog::tr("&Remove from Version Control"), dialog);
    removeVCCheckBox->setObjectName(QLatin1String("removeVCCheckBox"));
    layout->addWidget(removeVCCheckBox);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                          Qt::Horizontal, dialog);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    buttonBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(buttonBox);
    // Ok and Cancel end the dialog with the accepted and rejected results that the caller reads.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

} // namespace Internal

RemoveFileDialog::RemoveFileDialog(const QString &filePath, QWidget *parent)
    : QDialog(parent)
    , m_form(new Internal::RemoveFileDialogForm)
{
    m_form->setupUi(this);
    // By default a label guesses the format, and a file name such as "<b>x</b>" would be shown as
    // markup.
    m_form->fileNameLabel->setTextFormat(Qt::PlainText);
    // Changes only the displayed text: on Windows "src/main.cpp" reads "src\main.cpp".
    m_form->fileNameLabel->setText(QDir::toNativeSeparators(filePath));
    // The version control manager asks about version control itself.
    m_form->removeVCCheckBox->setVisible(false);
}

RemoveFileDialog::~RemoveFileDialog()
{
    // Frees only the holder of the pointers; the widgets go afterwards, in the base class
    // destructor.
    delete m_form;
}

void RemoveFileDialog::setDeleteFileVisible(bool visible)
{
    // Hiding the box does not alter its check state. It starts unchecked, so a dialog that hides
    // it from the start reports false from isDeleteFileChecked().
    m_form->deleteFileCheckBox->setVisible(visible);
}

bool RemoveFileDialog::isDeleteFileChecked() const
{
    return m_form->deleteFileCheckBox->isChecked();
}

} // namespace Core
