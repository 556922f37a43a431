#pragma once

class SkinGroupSO;

// Pictures of the forms as the player sees them: each skin's preview per zoo
// level is rendered from its model in that level's material into the picture
// atlas. Without a renderer that draws (headless) the previews keep their
// colour cards.
namespace SkinPreviews {

// Renders every preview of the group; returns how many were rendered.
int Render(const SkinGroupSO& group);

}  // namespace SkinPreviews
