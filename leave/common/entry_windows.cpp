namespace leave {
// The leave-entry windows register here.
void registerEntryWindows() {}
}
