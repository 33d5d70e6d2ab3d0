#include "cppcodemodelinspectordialog.h"

namespace CppEditor::Internal {

CppCodeModelInspectorDialog::CppCodeModelInspectorDialog(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("C++ Code Model Inspector"));
}

} // namespace CppEditor::Internal
