#pragma once

#include <testlib/kitenvironment.h>

#include <projectexplorer/toolchainconfigwidget.h>

#include <QLabel>
#include <QList>

namespace TestLib {

// The field of the form row with this label that shows when `parent` does.
template <typename T>
T *formField(QWidget *parent, const QString &label)
{
    for (QLabel *l : parent->findChildren<QLabel *>()) {
        if (l->text() == label && l->isVisibleTo(parent))
            return qobject_cast<T *>(l->buddy());
    }
    return nullptr;
}

// A tool chain editor with only the base's name row; counts its applies.
class NameOnlyConfigWidget : public ProjectExplorer::ToolChainConfigWidget
{
public:
    explicit NameOnlyConfigWidget(ProjectExplorer::ToolChain *tc) : ToolChainConfigWidget(tc) {}

    using ToolChainConfigWidget::addErrorLabel;
    using ToolChainConfigWidget::clearErrorMessage;
    using ToolChainConfigWidget::setErrorMessage;

    int applied = 0;

protected:
    void applyImpl() override { ++applied; }
    void discardImpl() override {}
    bool isDirtyImpl() const override { return false; }
    void makeReadOnlyImpl() override {}
};

// A manual test chain that the Compilers page can edit.
class EditableToolChain : public TestToolChain
{
public:
    explicit EditableToolChain(const QString &name) : TestToolChain(name)
    {
        setDetection(ManualDetection);
    }

    ProjectExplorer::ToolChainConfigWidget *configurationWidget() override
    {
        return new NameOnlyConfigWidget(this);
    }
    ProjectExplorer::ToolChain *clone() const override { return new EditableToolChain(*this); }
};

} // namespace TestLib
