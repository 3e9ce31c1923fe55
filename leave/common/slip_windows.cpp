namespace leave {
// The leave slip and the leave history register here.
void registerSlipWindows() {}
}
