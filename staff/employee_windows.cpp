namespace staff {
// The employee entry and edit windows register here.
void registerEmployeeWindows() {}
}
