#pragma once
// Registers the chart document template with the application's document manager.

class wxDocManager;
class wxDocTemplate;

// The template of chart documents, views and frames: ".cht" files named
// "Kelvane Files (*.cht)". The manager owns it.
wxDocTemplate* RegisterChartDocTemplate(wxDocManager* manager);
