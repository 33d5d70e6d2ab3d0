/*
 * Creates the C++ quick-fix factories and puts them into the plugin's object pool, one call after
 * the other. CppQuickFixAssistProvider::quickFixFactories() hands them out from there in the order
 * they were added. The order of the calls is therefore the order of the offers in the Refactor
 * menu, and moving a line changes what the user sees.
 */
#include "cppquickfixes.h"

#include "cppaddincludequickfix.h"
#include "cppdeclarationquickfixes.h"
#include "cppextractfunction.h"
#include "cppextractliteralquickfix.h"
#include "cppgettersetterquickfix.h"
#include "cppinsertdecldef.h"
#include "cppinsertvirtualmethods.h"
#include "cppliteralquickfixes.h"
#include "cpplogicalquickfixes.h"
#include "cppmovedefinitionquickfixes.h"
#include "cpppointerobjectquickfix.h"
#include "cppqtquickfixes.h"
#include "cppstatementquickfixes.h"
#include "cppstringquickfixes.h"
#include "cppswitchquickfix.h"

#include <extensionsystem/iplugin.h>

namespace CppEditor::Internal {

// The pointer is used at once, so it must not be null. addAutoReleasedObject() takes over the
// factory it is given: the plugin removes it from the pool and deletes it when the plugin itself
// goes, so no delete belongs here. A second call would create a second set of factories beside the
// first.
void registerQuickFixes(ExtensionSystem::IPlugin *plugIn)
{
    // A new factory goes where its offers should stand in the menu, which need not be the end of
    // the list.
    plugIn->addAutoReleasedObject(new AddIncludeForUndefinedIdentifier);

    plugIn->addAutoReleasedObject(new FlipLogicalOperands);
    plugIn->addAutoReleasedObject(new InverseLogicalComparison);
    plugIn->addAutoReleasedObject(new RewriteLogicalAnd);

    plugIn->addAutoReleasedObject(new ConvertToCamelCase);

    plugIn->addAutoReleasedObject(new ConvertCStringToNSString);
    plugIn->addAutoReleasedObject(new ConvertNumericLiteral);
    plugIn->addAutoReleasedObject(new TranslateStringLiteral);
    plugIn->addAutoReleasedObject(new WrapStringLiteral);

    plugIn->addAutoReleasedObject(new MoveDeclarationOutOfIf);
    plugIn->addAutoReleasedObject(new MoveDeclarationOutOfWhile);

    plugIn->addAutoReleasedObject(new SplitIfStatement);
    plugIn->addAutoReleasedObject(new SplitSimpleDeclaration);

    plugIn->addAutoReleasedObject(new AddLocalDeclaration);
    plugIn->addAutoReleasedObject(new AddBracesToIf);
    plugIn->addAutoReleasedObject(new RearrangeParamDeclarationList);
    plugIn->addAutoReleasedObject(new ReformatPointerDeclaration);

    plugIn->addAutoReleasedObject(new CompleteSwitchCaseStatement);
    plugIn->addAutoReleasedObject(new InsertQtPropertyMembers);
    plugIn->addAutoReleasedObject(new ConvertQt4Connect);

    plugIn->addAutoReleasedObject(new ApplyDeclDefLinkChanges);
    plugIn->addAutoReleasedObject(new ConvertFromAndToPointer);
    plugIn->addAutoReleasedObject(new ExtractFunction);
    plugIn->addAutoReleasedObject(new ExtractLiteralAsParameter);
    plugIn->addAutoReleasedObject(new GenerateGetterSetter);
    plugIn->addAutoReleasedObject(new InsertDeclFromDef);
    plugIn->addAutoReleasedObject(new InsertDefFromDecl);

    plugIn->addAutoReleasedObject(new MoveFuncDefOutside);
    plugIn->addAutoReleasedObject(new MoveAllFuncDefOutside);
    plugIn->addAutoReleasedObject(new MoveFuncDefToDecl);

    plugIn->addAutoReleasedObject(new AssignToLocalVariable);

    plugIn->addAutoReleasedObject(new InsertVirtualMethods);

    plugIn->addAutoReleasedObject(new OptimizeForLoop);

    plugIn->addAutoReleasedObject(new EscapeStringLiteral);

    plugIn->addAutoReleasedObject(new ExtraRefactoringOperations);
}

} // namespace CppEditor::Internal
