// The game code arrives subsystem by subsystem; this unit keeps the library non-empty.
namespace zuva_game_detail {
int LibraryVersion() { return 1; }
}  // namespace zuva_game_detail
