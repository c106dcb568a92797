// Keeps the interface library non-empty until the first interface module lands.
namespace kavitar::gui {
int interface_placeholder() { return 0; }
} // namespace kavitar::gui
