#pragma once

#include <QDialog>

namespace CppEditor::Internal {

class CppCodeModelInspectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CppCodeModelInspectorDialog(QWidget *parent = nullptr);
};

} // namespace CppEditor::Internal
