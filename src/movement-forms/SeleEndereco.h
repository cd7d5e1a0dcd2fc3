#pragma once
#include "ui/Forms.h"

class QPushButton;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Seleção de Endereço de Entrega": the addresses of the movement's customer or supplier,
// the one chosen (TMOV.IDENDERECO) and the others; the choice changes the cached header.
class TfSeleEndereco : public TForm {
  Q_OBJECT
public:
  explicit TfSeleEndereco(QWidget* Owner = nullptr);
  ~TfSeleEndereco() override;

  TQXSDBGrid* grdSelecionado = nullptr;
  TQXSDBGrid* grdDisponiveis = nullptr;
  QPushButton* btnSelecionar = nullptr;
  QPushButton* btnCancelarSelecao = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSQuery* qSelecionado = nullptr;
  TQXSQuery* qDisponiveis = nullptr;

  // Opens both lists for the movement under edit.
  void AbreListas();
  void btnSelecionarClick();
  void btnCancelarSelecaoClick();

private:
  void Escolhe(int IdEndereco);
  TQXSDataSource* dsSelecionado = nullptr;
  TQXSDataSource* dsDisponiveis = nullptr;
};

// The delivery address of the movement under edit, chosen modally.
int SelecionaEnderecoEntrega();
