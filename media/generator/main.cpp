// rigview-modelgen: writes the virtual PC's model files and textures from the model data.
// usage: rigview-modelgen MODEL_DATA OUTPUT_FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "model_data.h"
#include "textures.h"
#include "xwriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: rigview-modelgen MODEL_DATA OUTPUT_FOLDER\n";
    // Status 2 marks wrong usage; 1 marks unreadable or unwritable files and bad model data.
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "rigview-modelgen: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::stringstream text;
  // Reads the whole file, since the parser takes the text as one string.
  text << in.rdbuf();
  try {
    const auto data = rigview::modelgen::parse_model_data(text.str());
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (const auto& file : data.files) {
      std::ofstream x(out / file.name, std::ios::binary);
      x << rigview::modelgen::write_x_file(file, data);
      // Checked after writing, so a failed open or write stops the run with status 1; earlier
      // files stay.
      if (!x) {
        std::cerr << "rigview-modelgen: cannot write " << (out / file.name).string() << '\n';
        return 1;
      }
    }
    if (!rigview::modelgen::write_textures(out, data)) {
      std::cerr << "rigview-modelgen: cannot write the textures\n";
      return 1;
    }
  } catch (const rigview::modelgen::ModelDataError& e) {
    // The parse error already names its line, so only the input path is added before it.
    std::cerr << "rigview-modelgen: " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
