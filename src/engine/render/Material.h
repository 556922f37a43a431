#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace Engine {

// Procedural textures of the lit shader, so surfaces differ by pattern and
// not by hue alone (values of "_Pattern").
enum class SurfacePattern { None = 0, Lawn, Speckles, Ripples, Planks, Holds, Rock, Chevrons, Tiles };

// A named set of shader properties shared by the renderers that use it.
// The lit shader reads "_Color" and these floats:
//   "_Wave"   height of the moving-water swell, in metres (0: still);
//   "_Unlit"  1 draws the plain colour, without light or fog (signs, tags);
//   "_Pattern" a SurfacePattern drawn over the colour, in world units;
//   "_Cel"    1 draws the characters' cel look: two tones and a pale rim;
//   "_Outline" the width, in metres, of the dark ink line drawn around the
//             mesh (solid meshes only; smooth normals give a closed line).
// A colour alpha below 1 draws the surface see-through, after the solid ones.
// UI shaders read their own properties (the splash wipe's "_Percent" and
// "_IsInverse", the button flash's "_Percent"); an image whose material has
// the int "_IsEnable" set to 1 is drawn grey (a control that cannot act now).
class Material {
public:
    explicit Material(std::string name = "Material") : name(std::move(name)) {}

    std::string name;
    glm::vec4 color{1.0f};
    std::string shader = "Lit";

    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    float GetFloat(const std::string& property) const {
        auto it = _floats.find(property);
        return it == _floats.end() ? 0.0f : it->second;
    }
    void SetPattern(SurfacePattern pattern) { SetFloat("_Pattern", static_cast<float>(pattern)); }
    // The characters' look: cel-shaded with an ink outline of `outline` metres.
    void SetCelLook(float outline) {
        SetFloat("_Cel", 1.0f);
        SetFloat("_Outline", outline);
    }
    void SetInt(const std::string& property, int value) { _ints[property] = value; }
    int GetInt(const std::string& property) const {
        auto it = _ints.find(property);
        return it == _ints.end() ? 0 : it->second;
    }
    void SetColor(const std::string& property, const glm::vec4& value) {
        if (property == "_Color") color = value;
        _colors[property] = value;
    }
    glm::vec4 GetColor(const std::string& property) const {
        if (property == "_Color") return color;
        auto it = _colors.find(property);
        return it == _colors.end() ? glm::vec4(0.0f) : it->second;
    }
    bool HasFloat(const std::string& property) const { return _floats.count(property) > 0; }
    bool HasInt(const std::string& property) const { return _ints.count(property) > 0; }
    bool IsTransparent() const { return color.a < 0.999f; }

private:
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, glm::vec4> _colors;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
