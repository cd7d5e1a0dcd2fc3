#pragma once
#include "QXSChild.h"
#include <QtCore/QDate>
#include <QtCore/QList>

class QGroupBox;
class QLabel;
class QLineEdit;

// "Dados do Objeto de manutenção": a maintenance object of the maintenance module and, when
// it hangs under another one, the root of its hierarchy, with the last readings of the usage
// indicators it uses at the movement's date. Read-only.
class TfdDadoObjetoManut : public TfQXSChild {
  Q_OBJECT
public:
  // The controls of one object's group.
  struct TGrupoObjeto {
    QGroupBox* Grupo = nullptr;
    QLabel* lblIdObjOf = nullptr;
    QLineEdit* IdObjOf = nullptr;
    QLabel* lblIdObjOf2 = nullptr;
    QLineEdit* IdObjOf2 = nullptr;
    QLineEdit* DscTipoObj = nullptr;
    QLineEdit* DscModelo = nullptr;
    QLineEdit* DscSubModelo = nullptr;
    QGroupBox* Indicador[5] = {};
    QLineEdit* ValorMedidor[5] = {};
    QLineEdit* ValorAcumulado[5] = {};
  };

  explicit TfdDadoObjetoManut(QWidget* Owner = nullptr);
  ~TfdDadoObjetoManut() override;

  QLabel* lblRegistro = nullptr;
  TGrupoObjeto Raiz;
  TGrupoObjeto Objeto;

  // Fills both groups; the root's is hidden when the object is its own root.
  void Prepara(int CodColigada, const QString& IdObjOf, const QDate& Data);
  // "%s %s %s" of the object's type, model and sub-model.
  void ChildCtrlChangeCaption();

private:
  void CriaGrupo(TGrupoObjeto& G, const char* Nome, const QString& Titulo);
  void PreencheGrupo(TGrupoObjeto& G, int CodColigada, const QString& IdObjOf, const QDate& Data);
};

// The tables the maintenance module keeps its objects, readings and parameters in are present.
bool ModuloManutencaoInstalado();
// The root of the object's hierarchy (the object itself without a parent).
QString ObjetoRnRaiz(int CodColigada, const QString& IdObjOf);
// The dialog for the object at the date, modal; without the maintenance module's tables it
// says so. Nothing happens for an empty identifier.
void MostraDadosObjetoManut(int CodColigada, const QString& IdObjOf, const QDate& Data);
