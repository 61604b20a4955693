// The application object: its title, the error report, the dispatch boundary.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Application.h"
#include "Exceptions.h"
#include "Formulario.h"

// The last part of the path is cut at its first dot, so teste.novo.exe gives "teste", while the
// dot in the folder a.b does not count. The first character keeps its case and the rest go to
// lower case, accented letters included. A name that starts with its dot leaves an empty title.
TEST(TituloDoPrograma, DerivesFromTheProgramFileName) {
  struct Caso {
    const wchar_t* caminho;
    const wchar_t* titulo;
  } casos[] = {
      {L"C:\\Programas\\TERMINAL.EXE", L"Terminal"},
      {L"C:\\x\\teste.novo.exe", L"teste"},
      {L"KovaBasico.exe", L"Kovabasico"},
      {L"C:\\a.b\\SEMPONTO", L"Semponto"},
      {L"C:\\dir\\ÁGUA.EXE", L"Água"},
      {L"C:\\dir\\.exe", L""},
  };
  for (const auto& caso : casos) EXPECT_EQ(vcl::TituloDoPrograma(caso.caminho), caso.titulo) << caso.caminho;
}

// The last character is compared with '.', which is 0x2E: '/' (0x2F) and '0' (0x30) get a full
// stop, ',' (0x2C) and '-' (0x2D) do not. The byte 0xE9 must count as a high value, not as a
// negative char, and an empty message stays empty.
TEST(TextoDoErro, AppendsAFullStopOnlyAfterACharacterAboveIt) {
  struct Caso {
    const char* mensagem;
    const wchar_t* texto;
  } casos[] = {
      {"'abc' is not a valid integer value", L"'abc' is not a valid integer value."},
      {"termina com ponto.", L"termina com ponto."},
      {"termina com virgula,", L"termina com virgula,"},
      {"termina com barra/", L"termina com barra/."},
      {"termina com hifen-", L"termina com hifen-"},
      {"termina com zero0", L"termina com zero0."},
      {"", L""},
      {"acento \xE9", L"acento é."},
  };
  for (const auto& caso : casos) EXPECT_EQ(vcl::TextoDoErro(vcl::Exception(caso.mensagem)), caso.texto);
}

using ErroDeHandler = Formulario;

TEST_F(ErroDeHandler, IsReportedWithTheTitleAndTheErrorIconAndTheProgramGoesOn) {
  bool depois = false;
  vcl::Application->Protege([] { throw vcl::EConvertError("'x' is not a valid integer value"); });
  // Runs only if the first Protege swallowed its exception.
  vcl::Application->Protege([&] { depois = true; });
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"'x' is not a valid integer value.");
  EXPECT_EQ(caixas_[0].titulo, vcl::Application->Title());
  EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_TRUE(depois);
}

TEST_F(ErroDeHandler, FromTheStandardLibraryIsReportedToo) {
  vcl::Application->Protege([] { throw std::runtime_error("falhou"); });
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"falhou.");
}
