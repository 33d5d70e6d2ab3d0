@interface A (Cat) - (void)g; @end
@interface A () <P> @end
__attribute__((x)) @interface A (Cat) @end
__attribute__((visibility("default"))) @interface Exported : Base @end
