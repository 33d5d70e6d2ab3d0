#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace Core::Internal {

// Edits a tool's environment changes as text, one NAME=VALUE per line.
class EnvironmentChangesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EnvironmentChangesDialog(QWidget *parent = nullptr);

    QStringList changeLines() const;
    void setChangeLines(const QStringList &lines);

private:
    QPlainTextEdit *m_editor;
};

} // namespace Core::Internal
