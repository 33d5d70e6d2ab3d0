#pragma once

#include <QScrollArea>

QT_BEGIN_NAMESPACE
class QFormLayout;
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

namespace ProjectExplorer {

class ToolChain;

// The base of the per-type tool chain editors on the Compilers page: the name
// row, an optional error line and the apply and read-only protocol. Edits
// reach the tool chain only through apply().
class ToolChainConfigWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit ToolChainConfigWidget(ToolChain *tc);

    ToolChain *toolChain() const;

    void apply();
    void discard();
    bool isDirty() const;
    void makeReadOnly();

    QSize sizeHint() const override;

signals:
    void dirty();

protected slots:
    void setErrorMessage(const QString &message);
    void clearErrorMessage();

protected:
    bool event(QEvent *event) override;

    virtual void applyImpl() = 0;
    virtual void discardImpl() = 0;
    virtual bool isDirtyImpl() const = 0;
    virtual void makeReadOnlyImpl() = 0;

    void addErrorLabel();

    QFormLayout *m_mainLayout;
    QLineEdit *m_nameLineEdit;

private:
    ToolChain *m_toolChain;
    QLabel *m_errorLabel = nullptr;
};

} // namespace ProjectExplorer
