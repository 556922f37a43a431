#!/usr/bin/env python3
"""Plants includes in a small src/ tree and runs include_check.py over it:
each bad include must fail the check and be named, each allowed one pass."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_check.py")

# A tree that passes: a public physics header, its internal bridge, and the
# layers above using the public one.
CLEAN_TREE = {
    "engine/physics/Physics.h": "#pragma once\n#include <glm/glm.hpp>\n",
    "engine/physics/internal/Bridge.h": '#pragma once\n#include <btBulletDynamicsCommon.h>\n',
    "engine/physics/Physics.cpp": '#include "engine/physics/Physics.h"\n#include "engine/physics/internal/Bridge.h"\n',
    "engine/window/Window.cpp": '#include <SDL.h>\n#include "engine/physics/internal/Bridge.h"\n',
    "sdk/EventLog.h": '#pragma once\n#include "engine/physics/Physics.h"\n',
    "sdk/EventLog.cpp": '#include <sqlite3.h>\n#include "sdk/EventLog.h"\n',
    "game/race/Racer.h": '#pragma once\n#include "engine/physics/Physics.h"\n#include "sdk/EventLog.h"\n',
    "app/web/WebMain.cpp": '#include <emscripten.h>\n#include "game/race/Racer.h"\n',
}


def run_check(extra):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**CLEAN_TREE, **extra}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class IncludeCheckTest(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        code, out = run_check({})
        self.assertEqual(code, 0, out)
        self.assertIn("engine headers: 1 public, 1 internal (in 1 internal/ folders)", out)

    def test_each_planted_include_fails_and_is_named(self):
        cases = [
            # (file, its text, what the report must say)
            ("game/race/Bad.cpp", '#include "engine/physics/internal/Bridge.h"\n',
             "engine internals are the engine's own: game may not include them"),
            ("sdk/Bad.cpp", '#include "engine/physics/internal/Bridge.h"\n',
             "engine internals are the engine's own: sdk may not include them"),
            ("app/Bad.cpp", '#include "engine/physics/internal/Bridge.h"\n',
             "engine internals are the engine's own: app may not include them"),
            ("engine/physics/Leaky.h", '#pragma once\n#include "engine/physics/internal/Bridge.h"\n',
             "a public engine header may not include an internal one"),
            ("engine/physics/Body.h", "#pragma once\n#include <btBulletDynamicsCommon.h>\n",
             "a public engine header may not include Bullet"),
            ("engine/render/Renderer.h", "#pragma once\n#include <GL/glcorearb.h>\n",
             "a public engine header may not include GL"),
            ("game/race/Window.cpp", "#include <SDL.h>\n", "game may not include SDL2"),
            ("game/race/Mixer.cpp", "#include <SDL_mixer.h>\n", "game may not include SDL2"),
            ("game/race/Draw.cpp", "#include <GLES3/gl3.h>\n", "game may not include GL"),
            ("game/race/Store.cpp", "#include <sqlite3.h>\n", "game may not include SQLite"),
            ("game/race/Shape.h", "#include <BulletCollision/CollisionShapes/btBoxShape.h>\n",
             "game may not include Bullet"),
            ("game/race/Shot.cpp", "#include <stb_image_write.h>\n", "game may not include stb"),
            ("app/Loop.cpp", "#include <SDL.h>\n", "app may not include SDL2"),
            ("app/Page.cpp", "#include <emscripten.h>\n", "app may not include emscripten"),
            ("sdk/Store.h", "#pragma once\n#include <sqlite3.h>\n", "an sdk header may not include SQLite"),
        ]
        for path, text, why in cases:
            with self.subTest(path=path):
                code, out = run_check({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(why, out)
                self.assertIn(path + ":", out)

    def test_libraries_every_layer_may_use_pass(self):
        code, out = run_check({
            "game/race/Reader.cpp": "#include <nlohmann/json.hpp>\n#include <glm/gtc/quaternion.hpp>\n",
            "engine/physics/internal/Steps.h": '#pragma once\n#include "engine/physics/internal/Bridge.h"\n',
        })
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
