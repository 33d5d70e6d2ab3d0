#include "ast.h"
#include "astranges_p.h"

#include <algorithm>

// Token ranges of the Objective-C nodes.

namespace CPlusPlus {

using namespace Internal;

unsigned ObjCClassDeclarationAST::firstToken() const
{
    return firstOf(attribute_list, interface_token, implementation_token, class_name,
                   open_paren_token, category_name, close_paren_token, colon_token, superclass,
                   protocol_refs, instance_variables, member_declaration_list, end_token);
}

unsigned ObjCClassDeclarationAST::lastToken() const
{
    return lastOf(end_token, member_declaration_list, instance_variables, protocol_refs, superclass,
                  colon_token, close_paren_token, category_name, open_paren_token, class_name,
                  implementation_token, interface_token, attribute_list);
}

unsigned ObjCClassForwardDeclarationAST::firstToken() const
{
    return firstOf(attribute_list, class_token, identifier_list, semicolon_token);
}

unsigned ObjCClassForwardDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, identifier_list, class_token, attribute_list);
}

unsigned ObjCDynamicPropertiesDeclarationAST::firstToken() const
{
    return firstOf(dynamic_token, property_identifier_list, semicolon_token);
}

unsigned ObjCDynamicPropertiesDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, property_identifier_list, dynamic_token);
}

unsigned ObjCEncodeExpressionAST::firstToken() const
{
    return firstOf(encode_token, type_name);
}

unsigned ObjCEncodeExpressionAST::lastToken() const
{
    return lastOf(type_name, encode_token);
}

unsigned ObjCFastEnumerationAST::firstToken() const
{
    return firstOf(for_token, open_paren_token, type_specifier_list, declarator, initializer,
                   in_token, collection_expression, close_paren_token, statement);
}

unsigned ObjCFastEnumerationAST::lastToken() const
{
    return lastOf(statement, close_paren_token, collection_expression, in_token, initializer,
                  declarator, type_specifier_list, open_paren_token, for_token);
}

unsigned ObjCInstanceVariablesDeclarationAST::firstToken() const
{
    return firstOf(open_brace_token, instance_variable_list, close_brace_token);
}

unsigned ObjCInstanceVariablesDeclarationAST::lastToken() const
{
    return lastOf(close_brace_token, instance_variable_list, open_brace_token);
}

unsigned ObjCMessageArgumentAST::firstToken() const
{
    return firstOf(parameter_value_expression);
}

unsigned ObjCMessageArgumentAST::lastToken() const
{
    return lastOf(parameter_value_expression);
}

unsigned ObjCMessageArgumentDeclarationAST::firstToken() const
{
    return firstOf(type_name, attribute_list, param_name);
}

unsigned ObjCMessageArgumentDeclarationAST::lastToken() const
{
    return lastOf(param_name, attribute_list, type_name);
}

unsigned ObjCMessageExpressionAST::firstToken() const
{
    return firstOf(open_bracket_token, receiver_expression, selector, argument_list,
                   close_bracket_token);
}

// The selector's parts lie between the arguments; without its last argument
// the selector ends after them.
unsigned ObjCMessageExpressionAST::lastToken() const
{
    return std::max(lastOf(close_bracket_token, argument_list, selector, receiver_expression,
                           open_bracket_token),
                    endOf(selector));
}

unsigned ObjCMethodDeclarationAST::firstToken() const
{
    return firstOf(method_prototype, function_body, semicolon_token);
}

// A definition's optional ";" comes before its body.
unsigned ObjCMethodDeclarationAST::lastToken() const
{
    return lastOf(function_body, semicolon_token, method_prototype);
}

unsigned ObjCMethodPrototypeAST::firstToken() const
{
    return firstOf(method_type_token, type_name, selector, argument_list, ellipsis_token,
                   attribute_list);
}

// As for a message expression, the selector may end after the arguments.
unsigned ObjCMethodPrototypeAST::lastToken() const
{
    return std::max(lastOf(attribute_list, ellipsis_token, argument_list, selector, type_name,
                           method_type_token),
                    endOf(selector));
}

unsigned ObjCPropertyAttributeAST::firstToken() const
{
    return firstOf(attribute_identifier_token, assign_token, method_selector);
}

unsigned ObjCPropertyAttributeAST::lastToken() const
{
    return lastOf(method_selector, assign_token, attribute_identifier_token);
}

unsigned ObjCPropertyDeclarationAST::firstToken() const
{
    return firstOf(attribute_list, property_token, open_paren_token, property_attribute_list,
                   close_paren_token, simple_declaration);
}

unsigned ObjCPropertyDeclarationAST::lastToken() const
{
    return lastOf(simple_declaration, close_paren_token, property_attribute_list, open_paren_token,
                  property_token, attribute_list);
}

unsigned ObjCProtocolDeclarationAST::firstToken() const
{
    return firstOf(attribute_list, protocol_token, name, protocol_refs, member_declaration_list,
                   end_token);
}

unsigned ObjCProtocolDeclarationAST::lastToken() const
{
    return lastOf(end_token, member_declaration_list, protocol_refs, name, protocol_token,
                  attribute_list);
}

unsigned ObjCProtocolExpressionAST::firstToken() const
{
    return firstOf(protocol_token, open_paren_token, identifier_token, close_paren_token);
}

unsigned ObjCProtocolExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, identifier_token, open_paren_token, protocol_token);
}

unsigned ObjCProtocolForwardDeclarationAST::firstToken() const
{
    return firstOf(attribute_list, protocol_token, identifier_list, semicolon_token);
}

unsigned ObjCProtocolForwardDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, identifier_list, protocol_token, attribute_list);
}

unsigned ObjCProtocolRefsAST::firstToken() const
{
    return firstOf(less_token, identifier_list, greater_token);
}

unsigned ObjCProtocolRefsAST::lastToken() const
{
    return lastOf(greater_token, identifier_list, less_token);
}

unsigned ObjCSelectorAST::firstToken() const
{
    return firstOf(selector_argument_list);
}

unsigned ObjCSelectorAST::lastToken() const
{
    return lastOf(selector_argument_list);
}

unsigned ObjCSelectorArgumentAST::firstToken() const
{
    return firstOf(name_token, colon_token);
}

unsigned ObjCSelectorArgumentAST::lastToken() const
{
    return lastOf(colon_token, name_token);
}

unsigned ObjCSelectorExpressionAST::firstToken() const
{
    return firstOf(selector_token, open_paren_token, selector, close_paren_token);
}

unsigned ObjCSelectorExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, selector, open_paren_token, selector_token);
}

unsigned ObjCSynchronizedStatementAST::firstToken() const
{
    return firstOf(synchronized_token, open_paren_token, synchronized_object, close_paren_token,
                   statement);
}

unsigned ObjCSynchronizedStatementAST::lastToken() const
{
    return lastOf(statement, close_paren_token, synchronized_object, open_paren_token,
                  synchronized_token);
}

unsigned ObjCSynthesizedPropertiesDeclarationAST::firstToken() const
{
    return firstOf(synthesize_token, property_identifier_list, semicolon_token);
}

unsigned ObjCSynthesizedPropertiesDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, property_identifier_list, synthesize_token);
}

unsigned ObjCSynthesizedPropertyAST::firstToken() const
{
    return firstOf(property_identifier_token, assign_token, alias_identifier_token);
}

unsigned ObjCSynthesizedPropertyAST::lastToken() const
{
    return lastOf(alias_identifier_token, assign_token, property_identifier_token);
}

unsigned ObjCTypeNameAST::firstToken() const
{
    return firstOf(open_paren_token, type_qualifier_token, type_id, close_paren_token);
}

unsigned ObjCTypeNameAST::lastToken() const
{
    return lastOf(close_paren_token, type_id, type_qualifier_token, open_paren_token);
}

unsigned ObjCVisibilityDeclarationAST::firstToken() const
{
    return firstOf(visibility_token);
}

unsigned ObjCVisibilityDeclarationAST::lastToken() const
{
    return lastOf(visibility_token);
}

} // namespace CPlusPlus
