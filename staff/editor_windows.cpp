namespace staff {
// The list and leave-rule editors register here.
void registerEditorWindows() {}
}
