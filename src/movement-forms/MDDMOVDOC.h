#pragma once
#include "QXSForm.h"
#include <QtCore/QString>

class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class TDataSet;
class TTMV;

// "Imprimir Documentos:": the documents of the movement just saved, one group per kind
// (note, invoice, duplicate) with its report, print and preview.
class TfdMovDoc : public TfQXSForm {
  Q_OBJECT
public:
  TfdMovDoc(QWidget* Owner, TDataSet* Movimento, TTMV* Tmv);

  // One group per kind, in the order note, invoice, duplicate.
  struct TGrupoDoc {
    QGroupBox* Grupo = nullptr;
    QComboBox* Relatorio = nullptr;  // text: CODRELATORIO - DESCRELATORIO, data: CODCOLIGADA;ID
    QToolButton* Imprimir = nullptr;
    QToolButton* Visualizar = nullptr;
  };
  TGrupoDoc Grupos[3];
  QPushButton* btnFechar = nullptr;

  // One button's request: the kind's group (0 to 2), print or preview.
  void TratarImpressao(int Grupo, bool Imprime);

  bool Impresso = false;

private:
  void Prepara();
  TDataSet* FMovimento;
  TTMV* FTmv;
};

// After a movement is saved: its documents through "Imprimir Documentos:" when the user
// may print its type and one of the type's instant-print parameters asks for it.
void ImprimeDocumentosInstantaneos(TDataSet* Movimento, TTMV* Tmv, QWidget* Owner = nullptr);
