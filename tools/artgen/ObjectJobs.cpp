#include <algorithm>
#include <cmath>

#include "tools/artgen/Objects.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Shading.h"

namespace hr::artgen {

namespace {

// A margin keeps the outline and soft edges clear of the picture's border.
constexpr int kMargin = 4;

Canvas Render(const ObjectArt& art) {
  Canvas raw(art.width, art.height);
  art.draw(raw);
  Canvas padded(art.width + 2 * kMargin, art.height + 2 * kMargin);
  padded.Draw(raw, kMargin, kMargin);
  return Outlined(padded);
}

// Debug page: every object and its contour on a checker so transparency shows.
void ContactSheet(Output& out) {
  std::vector<ObjectArt> all = AllObjects();
  constexpr int kCell = 210, kCols = 6;
  int rows = int(all.size() + kCols - 1) / kCols;
  Canvas sheet(kCell * kCols * 2, kCell * rows);
  sheet.FillAll(Hex(0x8a9aa8));
  for (int y = 0; y < sheet.Height(); y += 16)
    for (int x = (y / 16 % 2) * 16; x < sheet.Width(); x += 32)
      sheet.Fill(Mask::Rect(float(x), float(y), 16, 16), Hex(0x9aaab8));
  for (size_t i = 0; i < all.size(); ++i) {
    Canvas obj = Render(all[i]);
    int cx = int(i % kCols) * kCell * 2, cy = int(i / kCols) * kCell;
    sheet.Draw(obj, cx + (kCell - obj.Width()) / 2, cy + (kCell - obj.Height()) / 2);
    sheet.Draw(Contour(obj), cx + kCell + (kCell - obj.Width()) / 2,
               cy + (kCell - obj.Height()) / 2);
  }
  out.Png("Images/_contact_sheet.png", sheet);
}

// The object lit by a warm glow around it.
Canvas Glowing(const Canvas& obj) {
  Canvas lit(obj.Width() + 40, obj.Height() + 40);
  Glow(lit, {lit.Width() / 2.f, lit.Height() / 2.f}, std::max(obj.Width(), obj.Height()) * 0.75f,
       Hex(0xffd27a), 0.8f);
  lit.Draw(obj, 20, 20);
  return lit;
}

// A collected object as the repository bar shows it, and as it shows once in its place.
void RepositoryPictures(Output& out, const Canvas& obj, const std::string& name) {
  out.Png("Images/Repository/" + name + ".png", obj);
  out.Png("Images/Repository/" + name + "_placed.png", Glowing(obj));
}

}  // namespace

void AddObjectJobs(std::vector<Job>& jobs, bool contactSheet) {
  for (const ObjectArt& art : AllObjects())
    jobs.push_back([art](Output& out) {
      Canvas obj = Render(art);
      out.Png("Images/Objects/" + art.name + ".png", obj);
      Canvas contour = Contour(obj);
      out.Png("Images/Objects/" + art.name + "_contour.png", contour);
      // Picture mode looks in the location's own folder: the attic shows the drawn outlines,
      // the cellar has only the objects, from which the game cuts silhouettes.
      out.Png("Images/Levels/Attic/" + art.name + "_contour.png", contour);
      out.Png("Images/Levels/Cellar/" + art.name + ".png", obj);
      if (art.name == "book" || art.name == "candle") RepositoryPictures(out, obj, art.name);
      // Every object is also an artefact a shelf lootbox can hold.
      out.Png("Images/Artefacts/" + art.name + ".png", Glowing(obj));
    });
  if (contactSheet) jobs.push_back(ContactSheet);
}

}  // namespace hr::artgen
